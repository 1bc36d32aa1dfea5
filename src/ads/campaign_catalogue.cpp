#include "ads/campaign_catalogue.h"

namespace fh {
namespace {

bool lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// At most `n` non-empty entries from the front of the text.
std::vector<std::string_view> front_entries(std::string_view text, std::size_t n) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0; out.size() < n && start <= text.size();) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > start) out.push_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// At most `n` non-empty entries from the back of the text, last first.
std::vector<std::string_view> back_entries(std::string_view text, std::size_t n) {
    std::vector<std::string_view> out;
    for (std::size_t end = text.size(); out.size() < n;) {
        const std::size_t comma = end == 0 ? std::string_view::npos : text.rfind(',', end - 1);
        const std::size_t start = comma == std::string_view::npos ? 0 : comma + 1;
        if (end > start) out.push_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        end = comma;
    }
    return out;
}

}  // namespace

std::vector<std::string> split_catalogue(std::string_view text) {
    const std::vector<std::string_view> entries = front_entries(text, text.size() + 1);
    return {entries.begin(), entries.end()};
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
    // The game uses the first 32 entries and the last 5: a catalogue of millions of entries
    // is read that far and no further.
    constexpr std::size_t used_from_front = catalogue_full_entries + 5;
    const std::vector<std::string_view> entries = front_entries(text, used_from_front);
    if (entries.size() < catalogue_min_entries) return std::nullopt;
    CampaignCatalogue c;
    auto take_id = [&c](std::string_view entry) {
        std::string id = clean_package_id(entry);
        if (is_safe_package_id(id)) return id;
        c.refused.push_back(std::move(id));
        return std::string();
    };
    for (std::size_t k = 0; k < 16 && 2 * k + 1 < entries.size(); ++k) {
        c.ids[k + 1] = take_id(entries[2 * k]);
        c.names[k + 1] = entries[2 * k + 1];
        c.pairs = k + 1;
    }
    if (entries.size() >= catalogue_full_entries) {
        c.has_inst = true;
        // Fewer than used_from_front entries: all are at hand; more: the last ones are read
        // from the back of the text.
        const std::vector<std::string_view> last =
            entries.size() < used_from_front ? std::vector<std::string_view>(entries.rbegin(), entries.rbegin() + 5)
                                             : back_entries(text, 5);
        for (std::size_t i = 1; i <= 5; ++i) c.inst_ids[i] = take_id(last[i - 1]);
    }
    return c;
}

}  // namespace fh
