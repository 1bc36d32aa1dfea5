/*
 * Turns the catalogue text into numbered slots: split_catalogue cuts it, then parse_catalogue
 * sends each id through clean_package_id and is_safe_package_id and files it by position. Meaning
 * depends on position alone, so a dropped or added entry shifts what follows it.
 */
#include "ads/campaign_catalogue.h"

namespace fh {
namespace {

bool lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

// "a,,b," gives "a" and "b". The loop allows start == size, which a trailing comma produces; that
// last empty piece is dropped too.
std::vector<std::string> split_catalogue(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > start) out.emplace_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string clean_package_id(std::string_view entry) {
    std::string id;
    for (char c : entry)
        if (c != ' ' && c != '\n' && c != '\r') id += c;
    // For example "<com.a.Game2>" becomes "com.a.Game2". An entry with no a-z or 0-9 at all ends
    // up empty.
    std::size_t first = 0, last = id.size();
    while (first < last && !lower_or_digit(id[first])) ++first;
    while (last > first && !lower_or_digit(id[last - 1])) --last;
    return id.substr(first, last - first);
}

bool is_safe_package_id(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<CampaignCatalogue> parse_catalogue(std::string_view text) {
    const std::vector<std::string> entries = split_catalogue(text);
    if (entries.size() < catalogue_min_entries) return std::nullopt;
    CampaignCatalogue c;
    // A refused id leaves an empty string in its slot, so the ids and names after it keep their
    // numbers.
    auto take_id = [&c](const std::string& entry) {
        std::string id = clean_package_id(entry);
        if (is_safe_package_id(id)) return id;
        c.refused.push_back(std::move(id));
        return std::string();
    };
    // A pair needs both its entries: 15 entries give 7 pairs and the last entry is left over.
    for (std::size_t k = 0; k < 16 && 2 * k + 1 < entries.size(); ++k) {
        c.ids[k + 1] = take_id(entries[2 * k]);
        c.names[k + 1] = entries[2 * k + 1];
        c.pairs = k + 1;
    }
    if (entries.size() >= catalogue_full_entries) {
        c.has_inst = true;
        // Slots count back from the end: with 37 entries slot 1 is entry 36 and slot 5 is entry
        // 32, the first after the 16 pairs.
        for (std::size_t i = 1; i <= 5; ++i) c.inst_ids[i] = take_id(entries[entries.size() - i]);
    }
    return c;
}

}  // namespace fh
