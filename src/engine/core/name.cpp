#include "engine/core/name.h"

#include <deque>
#include <unordered_map>

namespace fh {
namespace {

// The interner is process-wide: names mean the same thing in every runtime and test.
struct Interner {
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, std::uint32_t> ids{{texts.front(), 0}};
};

Interner& interner() {
    static Interner table;
    return table;
}

}  // namespace

Name::Name(std::string_view text) {
    auto& table = interner();
    if (auto it = table.ids.find(text); it != table.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(table.texts.size());
    const std::string& stored = table.texts.emplace_back(text);
    table.ids.emplace(stored, id_);
}

const std::string& Name::str() const { return interner().texts[id_]; }

}  // namespace fh
