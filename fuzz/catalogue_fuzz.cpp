// The campaign catalogue parser on any text: it never crashes, and every package id it hands
// on is one the store links may carry.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/campaign_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto catalogue = fh::parse_catalogue(text);
    if (!catalogue) return 0;
    for (const std::string& id : catalogue->ids)
        if (!id.empty() && !fh::is_safe_package_id(id)) std::abort();
    for (const std::string& id : catalogue->inst_ids)
        if (!id.empty() && !fh::is_safe_package_id(id)) std::abort();
    return 0;
}
