#pragma once
// The few standard library pieces the game uses that not every library it is built with has:
// the browser build's C++ library (libc++ 13) keeps coroutines under std::experimental and
// parses no floating-point numbers with from_chars. Code includes this header and uses the
// names below; with a complete library they are the standard ones.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace fh::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace fh::coro
#else
#include <experimental/coroutine>
namespace fh::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace fh::coro
#endif

namespace fh {

// std::from_chars for a double, as the standard defines it: no leading space or '+', no hex
// prefix, the whole number or nothing.
inline std::from_chars_result from_chars_double(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const auto plain = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' ||
                                           c == 'i' || c == 'n' || c == 'f' || c == 'a' || c == 'I' || c == 'N' ||
                                           c == 'F' || c == 'A' || c == 't' || c == 'y' || c == 'T' || c == 'Y'; };
    if (first == last || !plain(*first)) return {first, std::errc::invalid_argument};
    const std::string text(first, last);  // strtod needs the terminating zero
    if (text.find_first_of("xX") != std::string::npos) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (std::abs(parsed) == HUGE_VAL && text.find_first_of("iI") == std::string::npos)
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
#endif
}

}  // namespace fh
