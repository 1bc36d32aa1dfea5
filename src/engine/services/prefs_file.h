#pragma once
// The SQLite side of the PrefStore: opening the file for writing or only for reading, reading
// its rows, committing a frame's writes, and telling damage from a fault that passes. Used by
// PrefStore alone; nothing of SQLite shows outside services/.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace fh {

class PrefsFile {
public:
    using Stored = std::variant<int, float, std::string>;  // index matches PrefStore::Kind
    // A key's pending write; an empty optional is a delete.
    using Writes = std::unordered_map<std::string, std::optional<Stored>>;

    // What went wrong, sorted by what the store should do about it.
    enum class Fault {
        None,
        Damage,    // not a database, malformed, a schema that cannot be read: move aside
        ReadOnly,  // the file or its folder cannot be written
        Passing,   // busy, locked, full, I/O error, cannot open: keep the file, try again later
    };
    struct Outcome {
        Fault fault = Fault::None;
        std::string message;
        bool busy = false;  // another connection holds the file: its contents may be mid-change
        explicit operator bool() const { return fault == Fault::None; }
    };

    PrefsFile() = default;
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;
    ~PrefsFile() { close(); }

    // ":memory:" or a file path. Opening for writing makes the file and its tables if needed.
    Outcome open_for_writing(const std::string& target, int busy_ms);
    // `immutable`: read the main file as it stands, without the -shm SQLite would need to make
    // (a clean WAL store on a read-only disk can be read no other way).
    Outcome open_for_reading(const std::string& target, int busy_ms, bool immutable = false);
    // Closing a sound store lets SQLite checkpoint and remove its -wal as usual.
    void close();
    // After a failure: the -wal may hold rows the main file lacks, and SQLite would delete it
    // even from a file it cannot read, so it stays.
    void abandon();
    void set_busy_timeout(int ms);
    bool is_open() const { return db_ != nullptr; }
    bool writable() const { return update_ != nullptr; }

    // Every sound row, as `row(key, value)`; a row without a key or with an unknown kind is
    // skipped and reported through `skipped(why)`. A value that does not fit its kind comes
    // as its text. A key stored twice is damage.
    Outcome read_rows(const std::function<void(std::string key, Stored value)>& row,
                      const std::function<void(const std::string& why)>& skipped);

    // All of `writes` in one transaction, or nothing. A row about to be replaced by a value
    // of another kind, or holding a value its kind cannot hold, is copied to prefs_displaced
    // first.
    Outcome commit(const Writes& writes);

    // Moves a damaged file (and its -wal) aside under a name no earlier copy has; the path of
    // the copy, or empty when it could not be moved.
    static std::filesystem::path move_aside(const std::filesystem::path& file);

private:
    Outcome open(const std::string& target, int flags, int busy_ms);
    Outcome set_up_for_writing();
    Outcome prepare_writes();
    Outcome fail(int rc, const char* what, bool reading_schema = false) const;
    bool exec(const char* sql, int& rc);
    int write_row(const std::string& key, const std::optional<Stored>& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* displace_ = nullptr;
};

}  // namespace fh
