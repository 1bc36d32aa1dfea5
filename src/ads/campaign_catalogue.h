#pragma once
// The campaign catalogue the promotion server publishes (and the game packages a copy of):
// entries separated by ",", empty ones dropped; entries 0..31 are 16 pairs of a package id and
// a display name; the last 5 are the package ids of the full-screen promotions, entry
// (count - i) for slot i. Package ids arrive from a server and become store links, so an id
// is cleaned and then refused unless it is made of letters, digits, "." and "_" only.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

// Fewer entries than this and the catalogue is ignored.
inline constexpr std::size_t catalogue_min_entries = 15;
// This many entries and the interstitial ids are read too.
inline constexpr std::size_t catalogue_full_entries = 32;

std::vector<std::string> split_catalogue(std::string_view text);

// Spaces and line breaks removed, then leading and trailing characters other than a-z and
// 0-9 cut off (capitals inside stay).
std::string clean_package_id(std::string_view entry);
bool is_safe_package_id(std::string_view id);

struct CampaignCatalogue {
    // Index 0 is never used, as in the components that hold these.
    std::array<std::string, 17> ids, names;  // an id left empty was missing or refused
    std::array<std::string, 6> inst_ids;
    std::size_t pairs = 0;       // how many pairs the catalogue held
    bool has_inst = false;       // the interstitial ids were read
    std::vector<std::string> refused;  // cleaned ids that were not safe, for the log
};

// Nothing when the text has fewer than the minimum of entries.
std::optional<CampaignCatalogue> parse_catalogue(std::string_view text);

}  // namespace fh
