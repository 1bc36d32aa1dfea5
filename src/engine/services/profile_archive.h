#pragma once
// A whole profile's store in one file, to carry to another machine or keep safe: every key with
// its kind and value, under a format name, a version and a checksum of the entries. Reading
// checks all of it before anything is replaced: a file that is not one of ours, from a later
// version, cut short, edited or damaged is refused with the reason, and the store stays as it
// was. Importing first writes the store as it stands to a file of the same kind in the
// profile's "kept" folder, so the profile it replaces can be brought back the same way.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/services/pref_store.h"

namespace fh {

class ProfileArchive {
public:
    static constexpr std::string_view format = "fernhollow-profile";
    static constexpr int version = 1;
    static constexpr std::uintmax_t max_file_bytes = 16u << 20;

    struct Entry {
        std::string key;
        std::variant<int, float, std::string> value;  // index matches PrefStore::Kind
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;  // sorted by key

    static ProfileArchive of(const PrefStore& store);
    std::string to_text() const;
    // Empty, with the reason in `why`, when the text is not a sound archive of a version this
    // game reads.
    static std::optional<ProfileArchive> parse(std::string_view text, std::string& why);

    // Written next to the file and renamed over it, so a failed write leaves no half file.
    bool write(const std::filesystem::path& file, std::string& why) const;
    static std::optional<ProfileArchive> read(const std::filesystem::path& file, std::string& why);

    // The store holds exactly these entries afterwards (written like any other change).
    void replace_contents_of(PrefStore& store) const;
};

// The store written to `file`; false with the reason when it could not be written.
bool export_profile(const PrefStore& store, const std::filesystem::path& file, std::string& why);
// The store replaced by what `file` holds, the old contents first written into `kept_folder`;
// the kept file's path, or empty with the reason when the file was refused (nothing changes).
std::filesystem::path import_profile(PrefStore& store, const std::filesystem::path& file,
                                     const std::filesystem::path& kept_folder, std::string& why);

}  // namespace fh
