#pragma once
// The player's persistent key-value store on SQLite: table prefs(key, kind, value). Reads and
// writes go through a cache, so a write is visible at once; the frame's writes are committed
// in one transaction at the end of the frame (WAL), so a crash loses at most that frame and
// never corrupts the file. A damaged file is moved aside and a fresh store is made.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"

namespace fh {

class PrefStore : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::store;
    enum class Kind { Int, Float, String };

    // In memory: for tests, and whenever no profile is given.
    explicit PrefStore(World& world);
    // Backed by a file (created when missing).
    PrefStore(World& world, const std::filesystem::path& file);
    ~PrefStore() override;

    bool has_key(std::string_view key) const;
    std::optional<Kind> kind_of(std::string_view key) const;
    // A missing key, or one stored as another kind, reads as the default.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.f) const;
    std::string get_string(std::string_view key, const std::string& fallback = "") const;
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, const std::string& value);
    void delete_key(std::string_view key);

    // Commits the writes made since the last commit; the frame does this at its end.
    void commit();
    void on_commit() override { commit(); }

    const std::filesystem::path& file() const { return file_; }
    std::size_t size() const;

private:
    struct Impl;
    void open(const std::string& target);
    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
};

const char* kind_name(PrefStore::Kind kind);

}  // namespace fh
