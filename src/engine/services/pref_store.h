#pragma once
// The player's persistent key-value store on SQLite: table prefs(key, kind, value). Reads and
// writes go through a cache, so a write is visible at once; the frame's writes are committed
// in one transaction at the end of the frame (WAL), so a crash loses at most that frame and
// never corrupts the file.
//
// Nothing the player owns is thrown away on a fault that passes:
// - Only damage (not a database, malformed, a schema that cannot be read) moves the file
//   aside, under a name no other copy has, with its -wal beside it; a fresh store is made.
// - Busy or locked files are waited for. A full disk, an I/O error or a lock that stays keep
//   the file as it is and the writes in memory; the commit is retried with back-off and
//   lands once it can. One log line when saving starts failing, one when it works again.
// - A read-only file is read; the game plays on with its writes held in memory.
// - A profile another game has open is read but never written (one profile, one game).
// - Rows that make no sense (no key, an unknown kind) are skipped with a log line. A value
//   stored as another kind than the one asked for reads as that number when it is exactly
//   one; before such a row, or one whose value its kind cannot hold, is written over, it is
//   copied to prefs_displaced. A key stored twice is damage.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

class PrefStore : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::store;
    enum class Kind { Int, Float, String };
    // Whether writes reach the file.
    enum class Saving {
        Saved,     // they do (or the store is in memory by design)
        Retrying,  // the last commit failed; writes are held and the commit is retried
        ReadOnly,  // the file can be read but not written
        InUse,     // another game has this profile open
        Unsaved,   // the file could not be read or made; nothing is written to it this run
    };

    // In memory: for tests, and whenever no profile is given.
    explicit PrefStore(World& world);
    // Backed by a file (created when missing).
    PrefStore(World& world, const std::filesystem::path& file);
    ~PrefStore() override;

    bool has_key(std::string_view key) const;
    std::optional<Kind> kind_of(std::string_view key) const;
    // A missing key reads as the default; one stored as another kind reads as that value when
    // it is exactly a number of the kind asked for, else as the default.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.f) const;
    std::string get_string(std::string_view key, const std::string& fallback = "") const;
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, const std::string& value);
    void delete_key(std::string_view key);
    // Every key, in sorted order.
    std::vector<std::string> keys() const;

    // Commits the writes made since the last commit; the frame does this at its end. While
    // commits fail they are retried after 1, 2, 4 ... 30 seconds of real time.
    void commit();
    void on_commit() override { commit(); }

    Saving saving() const;
    // What to tell the player while their progress is not being saved; empty while it is.
    std::string saving_problem() const;
    // Writes not yet in the file.
    std::size_t pending() const;

    const std::filesystem::path& file() const { return file_; }
    std::size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
};

const char* kind_name(PrefStore::Kind kind);

}  // namespace fh
