// The link check on any bytes: what it accepts is an http(s) address without spaces,
// control bytes or bytes over 127.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/link_opener.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    if (!fh::is_web_link(url)) return 0;
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) std::abort();
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) std::abort();
    return 0;
}
