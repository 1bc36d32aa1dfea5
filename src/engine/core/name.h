#pragma once
// Interned names: every message, operation, tag and field name is turned into a small integer
// once, so look-ups in the hot paths compare and hash integers, never strings.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fh {

class Name {
public:
    constexpr Name() = default;
    Name(std::string_view text);  // NOLINT: implicit on purpose, interns once
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    constexpr std::uint32_t id() const { return id_; }
    constexpr bool empty() const { return id_ == 0; }
    const std::string& str() const;

    friend constexpr bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend constexpr auto operator<=>(Name a, Name b) { return a.id_ <=> b.id_; }

private:
    std::uint32_t id_ = 0;  // 0 is the empty name
};

}  // namespace fh

template <>
struct std::hash<fh::Name> {
    std::size_t operator()(fh::Name n) const noexcept { return n.id(); }
};
