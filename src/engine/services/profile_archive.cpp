/*
 * Turns a PrefStore's contents into a checksummed JSON document and back, and swaps a store's
 * contents for those of such a file. Export goes from of() through to_text() to write(); import
 * goes from read() through parse() to replace_contents_of(). Parsing is all or nothing: one bad
 * entry rejects the whole file, with the reason left in why. Entries are kept sorted by key, both
 * from a store and from a file, and replace_contents_of() depends on that order.
 */
#include "engine/services/profile_archive.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/services/json_limits.h"

namespace fh {
namespace {

using json = nlohmann::json;
constexpr int max_depth = 8;
// Longer keys are refused on import by entry_of(); the export side does not check the length.
constexpr std::size_t max_key_bytes = 1024;

// A float is widened to double in JSON, so 0.1f is written as 0.10000000149011612, and narrowing
// that on import gives the same float again.
json entries_json(const std::vector<ProfileArchive::Entry>& entries) {
    json out = json::array();
    for (const auto& e : entries) {
        json row{{"key", e.key}};
        switch (e.value.index()) {
            case 0: row["kind"] = "int", row["value"] = std::get<int>(e.value); break;
            case 1: row["kind"] = "float", row["value"] = std::get<float>(e.value); break;
            default: row["kind"] = "string", row["value"] = std::get<std::string>(e.value); break;
        }
        out.push_back(std::move(row));
    }
    return out;
}

// The checksum covers the compact dump, in which the JSON library sorts each object's members.
// Indentation and member order in the file therefore do not matter, while a changed value or a
// different order of entries does. The hex is padded to eight digits: 0x1a2b gives "00001a2b".
std::string checksum_of(const json& entries) {
    const std::string text = entries.dump();
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    return hex;
}

std::optional<ProfileArchive::Entry> entry_of(const json& row, std::string& why) {
    // Presence is tested before each access, because indexing a const JSON object with a missing
    // key is undefined and get() throws on the wrong type.
    if (!row.is_object() || !row.contains("key") || !row["key"].is_string() || !row.contains("kind") ||
        !row["kind"].is_string() || !row.contains("value")) {
        why = "an entry without its key, kind or value";
        return std::nullopt;
    }
    ProfileArchive::Entry e{row["key"].get<std::string>(), 0};
    if (e.key.empty() || e.key.size() > max_key_bytes) {
        why = "an entry with an empty or overlong key";
        return std::nullopt;
    }
    const std::string kind = row["kind"].get<std::string>();
    const json& v = row["value"];
    // An int must be written as an integer, so 5.0 is refused here, while the float kind below
    // accepts both 5 and 5.0.
    if (kind == "int" && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX)
        e.value = static_cast<int>(v.get<std::int64_t>());
    else if (kind == "float" && v.is_number() && std::isfinite(v.get<double>()))
        e.value = static_cast<float>(v.get<double>());
    else if (kind == "string" && v.is_string())
        e.value = v.get<std::string>();
    else {
        why = "the entry " + e.key + " has a value its kind cannot hold";
        return std::nullopt;
    }
    return e;
}

std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

ProfileArchive ProfileArchive::of(const PrefStore& store) {
    ProfileArchive a;
    for (const std::string& key : store.keys()) {
        // The key has just come from keys(), so kind_of() has a value, and asking with the
        // matching getter means the fallback is not used.
        switch (*store.kind_of(key)) {
            case PrefStore::Kind::Int: a.entries.push_back({key, store.get_int(key)}); break;
            case PrefStore::Kind::Float: a.entries.push_back({key, store.get_float(key)}); break;
            case PrefStore::Kind::String: a.entries.push_back({key, store.get_string(key)}); break;
        }
    }
    return a;
}

std::string ProfileArchive::to_text() const {
    const json rows = entries_json(entries);
    const json doc{{"format", format}, {"version", version}, {"checksum", checksum_of(rows)}, {"entries", rows}};
    return doc.dump(1) + "\n";
}

std::optional<ProfileArchive> ProfileArchive::parse(std::string_view text, std::string& why) {
    // Depth is checked on the raw text before a tree is built from it. A written profile needs
    // three levels: document, entries, entry.
    if (!json_nesting_within(text, max_depth)) {
        why = "not a profile file (nested too deep)";
        return std::nullopt;
    }
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a profile file (not readable as one: damaged or cut short)";
        return std::nullopt;
    }
    if (!doc.contains("format") || doc["format"] != format) {
        why = "not a profile file of this game";
        return std::nullopt;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() < 1) {
        why = "a profile file without a version";
        return std::nullopt;
    }
    // Tested before the entries and checksum, so a later format is reported as such and not as a
    // damaged file.
    if (doc["version"].get<int>() > version) {
        why = "a profile file from a later version of the game (" + std::to_string(doc["version"].get<int>()) + ")";
        return std::nullopt;
    }
    if (!doc.contains("entries") || !doc["entries"].is_array() || !doc.contains("checksum") ||
        !doc["checksum"].is_string()) {
        why = "a profile file without its entries or checksum";
        return std::nullopt;
    }
    if (checksum_of(doc["entries"]) != doc["checksum"].get<std::string>()) {
        why = "a profile file whose entries do not match its checksum (damaged or edited)";
        return std::nullopt;
    }
    ProfileArchive a;
    for (const json& row : doc["entries"]) {
        auto e = entry_of(row, why);
        if (!e) return std::nullopt;
        a.entries.push_back(std::move(*e));
    }
    // The file may list entries in any order. Sorting puts equal keys side by side for the check
    // below and gives replace_contents_of() the order it searches by.
    std::sort(a.entries.begin(), a.entries.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; });
    for (std::size_t i = 1; i < a.entries.size(); ++i)
        if (a.entries[i].key == a.entries[i - 1].key) {
            why = "a profile file with the key " + a.entries[i].key + " twice";
            return std::nullopt;
        }
    return a;
}

bool ProfileArchive::write(const std::filesystem::path& file, std::string& why) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << to_text();
        // Flushing brings out a late write error, such as a full disk, before the stream is
        // tested. The block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            why = "cannot write " + part.string();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    // The new text takes the final name in one step, so a failed write leaves an earlier file of
    // that name as it was.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        // The message is built first, because remove() below reuses ec.
        why = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

std::optional<ProfileArchive> ProfileArchive::read(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = "cannot read " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    // The size is checked before loading, so a huge file is never read into memory.
    if (size > max_file_bytes) {
        why = "not a profile file (" + std::to_string(size) + " bytes is far more than a profile holds)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        why = "cannot read " + file.string();
        return std::nullopt;
    }
    return parse(text.str(), why);
}

// Keys absent from the archive are deleted, then the rest are set: a store with a and b given an
// archive of b and c ends with b and c. Entries must be sorted by key for the binary search.
// Nothing is committed here.
void ProfileArchive::replace_contents_of(PrefStore& store) const {
    for (const std::string& key : store.keys())
        if (!std::binary_search(entries.begin(), entries.end(), Entry{key, 0},
                                [](const Entry& x, const Entry& y) { return x.key < y.key; }))
            store.delete_key(key);
    for (const Entry& e : entries) {
        switch (e.value.index()) {
            case 0: store.set_int(e.key, std::get<int>(e.value)); break;
            case 1: store.set_float(e.key, std::get<float>(e.value)); break;
            default: store.set_string(e.key, std::get<std::string>(e.value)); break;
        }
    }
}

bool export_profile(const PrefStore& store, const std::filesystem::path& file, std::string& why) {
    return ProfileArchive::of(store).write(file, why);
}

std::filesystem::path import_profile(PrefStore& store, const std::filesystem::path& file,
                                     const std::filesystem::path& kept_folder, std::string& why) {
    const auto incoming = ProfileArchive::read(file, why);
    if (!incoming) return {};
    std::filesystem::path kept = kept_folder / ("profile-before-import-" + stamp() + ".json");
    // Two imports within one second would share a name, so a taken one gets -2, -3 and so on, and
    // an earlier kept profile is not overwritten.
    for (int n = 2; std::filesystem::exists(kept); ++n)
        kept = kept_folder / ("profile-before-import-" + stamp() + "-" + std::to_string(n) + ".json");
    std::string kept_why;
    // The store is first touched after this succeeds, so an empty path returned from here or above
    // means its contents are unchanged.
    if (!export_profile(store, kept, kept_why)) {
        why = "the profile in use could not be kept aside, so it is not replaced: " + kept_why;
        return {};
    }
    incoming->replace_contents_of(store);
    // If the commit fails, the store holds the new values in memory, so a returned path does not
    // prove they reached the file; saving() tells that.
    store.commit();
    return kept;
}

}  // namespace fh
