/*
 * Keeps key, kind and value rows in one SQLite file and sorts SQLite's result codes into damage,
 * read-only and passing faults, so the caller can decide what happens to the file. Both ways of
 * opening go through open(), which first closes what was open. Opening for writing also makes the
 * tables and prepares the four statements that commit() runs on, so commit() needs a successful
 * open_for_writing() before it. The connection and its statements live and die together in
 * abandon(), which is also the way out after a failure because it keeps the -wal.
 */
#include "engine/services/prefs_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace fh {
namespace {

// The kinds as the file spells them, in PrefsFile::Stored order.
constexpr const char* kind_names[] = {"int", "float", "string"};
// What SQLite reports for a value bound as each kind, in the same order.
constexpr const char* storage_names[] = {"integer", "real", "text"};

// The result is also the index of the matching alternative in Stored. The match is exact, so "Int"
// gives -1, as does SQL NULL.
int kind_index(const unsigned char* text) {
    if (!text) return -1;
    const std::string_view k(reinterpret_cast<const char*>(text));
    for (int i = 0; i < 3; ++i)
        if (k == kind_names[i]) return i;
    return -1;
}

std::string column_text(sqlite3_stmt* q, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, col));
    // The byte count is asked for after the text, so it measures the UTF-8 form just made and
    // keeps any zero byte inside it.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(q, col))) : std::string();
}

// The value of column 2 as the row's kind says, or its text when it is not one.
PrefsFile::Stored row_value(sqlite3_stmt* q, int kind) {
    // Read before the value, because SQLite leaves the type undefined once a getter has converted
    // the column.
    const int type = sqlite3_column_type(q, 2);
    if (kind == 0 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
        const double d = sqlite3_column_double(q, 2);
        const sqlite3_int64 i = sqlite3_column_int64(q, 2);
        // A whole real passes as an int, so 3.0 gives 3. 3.5 or 5000000000 falls through to the
        // last return and comes back as text.
        if (type == SQLITE_INTEGER ? (i >= INT32_MIN && i <= INT32_MAX) : (std::floor(d) == d && std::abs(d) <= INT32_MAX))
            return static_cast<int>(type == SQLITE_INTEGER ? i : static_cast<sqlite3_int64>(d));
    }
    if (kind == 1 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
        const double d = sqlite3_column_double(q, 2);
        if (std::isfinite(d) && std::abs(d) <= FLT_MAX) return static_cast<float>(d);
    }
    return column_text(q, 2);
}

// Binds key, kind and value to ?1, ?2, ?3 (the displacement takes the storage class as ?3).
void bind_row(sqlite3_stmt* s, const std::string& key, const PrefsFile::Stored& value, bool storage_class) {
    // A statement that has been stepped refuses new bindings until it is reset, and these are
    // reused from row to row.
    sqlite3_reset(s);
    const std::size_t kind = value.index();
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, kind_names[kind], -1, SQLITE_STATIC);
    if (storage_class)
        sqlite3_bind_text(s, 3, storage_names[kind], -1, SQLITE_STATIC);
    else if (auto* i = std::get_if<int>(&value))
        sqlite3_bind_int(s, 3, *i);
    else if (auto* f = std::get_if<float>(&value))
        sqlite3_bind_double(s, 3, *f);
    else if (auto* t = std::get_if<std::string>(&value))
        sqlite3_bind_text(s, 3, t->c_str(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
}

}  // namespace

// Call this before anything else uses the connection, since the message is SQLite's text for its
// latest error. With reading_schema set, a plain SQLITE_ERROR means the fixed SQL did not fit the
// file's tables, which is damage; elsewhere the same code counts as passing.
PrefsFile::Outcome PrefsFile::fail(int rc, const char* what, bool reading_schema) const {
    // An extended code carries its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    Outcome out;
    out.message = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    out.busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || (primary == SQLITE_ERROR && reading_schema))
        out.fault = Fault::Damage;
    else if (primary == SQLITE_READONLY)
        out.fault = Fault::ReadOnly;
    else
        out.fault = Fault::Passing;
    return out;
}

bool PrefsFile::exec(const char* sql, int& rc) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

PrefsFile::Outcome PrefsFile::open(const std::string& target, int flags, int busy_ms) {
    close();
    const int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Outcome out = fail(rc, "open");
        abandon();
        return out;
    }
    sqlite3_busy_timeout(db_, busy_ms);
    // Set from the start, so that a failure path ending in abandon() leaves the -wal on disk;
    // close() turns it off again first.
    int keep = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    return {};
}

PrefsFile::Outcome PrefsFile::open_for_writing(const std::string& target, int busy_ms) {
    Outcome o = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busy_ms);
    if (o) o = set_up_for_writing();
    if (!o) abandon();
    return o;
}

void PrefsFile::set_busy_timeout(int ms) {
    if (db_) sqlite3_busy_timeout(db_, ms);
}

PrefsFile::Outcome PrefsFile::set_up_for_writing() {
    // SQLite opens a write-protected file read-only without an error even when asked for
    // read-write, so it has to be asked here.
    if (sqlite3_db_readonly(db_, "main") == 1) return {Fault::ReadOnly, "the file cannot be written"};
    int rc = SQLITE_OK;
    // A rollback-journal file that another reader holds stays in its mode for now; it still
    // reads and commits, only without WAL.
    if (!exec("PRAGMA journal_mode=WAL", rc) && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
        return fail(rc, "journal mode");
    if (!exec("PRAGMA synchronous=NORMAL", rc)) return fail(rc, "synchronous");
    // A table that already exists is left as it is; prepare_writes() finds out whether its columns
    // fit. The value column has no declared type, so a value keeps the storage class it was bound
    // with, which the displacement's typeof() test compares.
    if (!exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
              "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value)", rc))
        return fail(rc, "create prefs");
    if (!exec("CREATE TABLE IF NOT EXISTS prefs_displaced(key TEXT, kind TEXT, value, displaced_at INTEGER)", rc))
        return fail(rc, "create prefs_displaced");
    return prepare_writes();
}

PrefsFile::Outcome PrefsFile::prepare_writes() {
    // Update first, insert when nothing was there: this works on any table with the three
    // columns, whatever constraints the file was made with.
    const char* sql[] = {
        "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1",
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
        "DELETE FROM prefs WHERE key = ?1",
        ("INSERT INTO prefs_displaced(key, kind, value, displaced_at) SELECT key, kind, value, strftime('%s','now') "
         "FROM prefs WHERE key = ?1 AND (kind IS NOT ?2 OR typeof(value) IS NOT ?3 "
         "OR (kind = 'int' AND value NOT BETWEEN -2147483648 AND 2147483647) "
         "OR (kind = 'float' AND abs(value) > 3.4028234663852886e38))"),
    };
    sqlite3_stmt** out[] = {&update_, &insert_, &remove_, &displace_};
    for (int i = 0; i < 4; ++i)
        if (int rc = sqlite3_prepare_v2(db_, sql[i], -1, out[i], nullptr); rc != SQLITE_OK) return fail(rc, "prepare", true);
    return {};
}

PrefsFile::Outcome PrefsFile::open_for_reading(const std::string& target, int busy_ms, bool immutable) {
    if (!immutable) return open(target, SQLITE_OPEN_READONLY, busy_ms);
    std::string uri = "file:";
    for (const char c : target) {
        // These characters have a meaning of their own in a URI. '#' is 0x23, so "a#b" becomes
        // "a%23b".
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += {'%', hex[(c >> 4) & 15], hex[c & 15]};
        } else {
            uri += c;
        }
    }
    return open(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busy_ms);
}

void PrefsFile::close() {
    int keep = 0;
    if (db_) sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    abandon();
}

void PrefsFile::abandon() {
    // Statements go first, because sqlite3_close() refuses a connection that still has some. Null
    // pointers are accepted and the members end up null, so a second call does nothing and
    // writable() turns false.
    for (sqlite3_stmt** s : {&update_, &insert_, &remove_, &displace_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Rows are handed over as they are read, so a fault can come after some were delivered. The caller
// has to drop those, as PrefStore does by clearing its values.
PrefsFile::Outcome PrefsFile::read_rows(const std::function<void(std::string, Stored)>& row,
                                        const std::function<void(const std::string&)>& skipped) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(q);
        return fail(rc, "read", true);
    }
    // Reading every row also proves the file is sound. A key twice (a table made without the
    // game's key) leaves no way to tell which row is the player's: that is damage.
    std::unordered_set<std::string> seen;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        if (sqlite3_column_type(q, 0) == SQLITE_NULL) {
            skipped("a row without a key");
            continue;
        }
        std::string key = column_text(q, 0);
        // Checked before the kind, so a repeated key is damage even when one of its rows has an
        // unknown kind.
        if (!seen.insert(key).second) {
            sqlite3_finalize(q);
            return {Fault::Damage, "the key \"" + key + "\" is stored twice"};
        }
        const int kind = kind_index(sqlite3_column_text(q, 1));
        if (kind < 0) {
            skipped("row \"" + key + "\" has the unknown kind \"" + column_text(q, 1) + "\"");
            continue;
        }
        row(std::move(key), row_value(q, kind));
    }
    Outcome out = rc == SQLITE_DONE ? Outcome{} : fail(rc, "read");
    sqlite3_finalize(q);
    return out;
}

int PrefsFile::write_row(const std::string& key, const std::optional<Stored>& value) {
    if (!value) {
        sqlite3_reset(remove_);
        sqlite3_bind_text(remove_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return sqlite3_step(remove_);
    }
    // The old row must be copied before the update replaces it. With int 5 stored, writing float
    // 2.5 copies the old row, while writing int 6 copies nothing.
    bind_row(displace_, key, *value, true);
    if (int rc = sqlite3_step(displace_); rc != SQLITE_DONE) return rc;
    bind_row(update_, key, *value, false);
    // sqlite3_changes() counts matched rows even when the new value equals the old one, so zero
    // means the key is absent and must be inserted.
    if (int rc = sqlite3_step(update_); rc != SQLITE_DONE || sqlite3_changes(db_) > 0) return rc;
    bind_row(insert_, key, *value, false);
    return sqlite3_step(insert_);
}

PrefsFile::Outcome PrefsFile::commit(const Writes& writes) {
    int rc = SQLITE_OK;
    // IMMEDIATE takes the write lock now, so a busy file is waited for here and not halfway
    // through the writes. Empty writes still run the transaction, which PrefStore uses when it
    // retries with nothing new.
    if (!exec("BEGIN IMMEDIATE", rc)) return fail(rc, "begin");
    for (const auto& [key, value] : writes)
        if (rc = write_row(key, value); rc != SQLITE_DONE) {
            Outcome out = fail(rc, "write");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return out;
        }
    // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN would then fail,
    // hence the ROLLBACK. If SQLite has already rolled back, that call's error is ignored.
    if (!exec("COMMIT", rc)) {
        Outcome out = fail(rc, "commit");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return out;
    }
    return {};
}

std::filesystem::path PrefsFile::move_aside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = file.string() + ".damaged-" + std::to_string(stamp);
    // link() fails when the name is taken, so two copies made in one second never collide.
    std::string aside = base;
    for (int n = 2; ::link(file.c_str(), aside.c_str()) != 0; ++n) {
        // Another name is tried only when this one is taken: base, then base-2, base-3 and so on.
        // Any other error leaves the file where it was.
        if (errno != EEXIST || n > 1000) return {};
        aside = base + "-" + std::to_string(n);
    }
    ::unlink(file.c_str());
    // The -wal may hold the newest rows: it goes with the copy. The -shm is only an index.
    const std::string wal = file.string() + "-wal";
    // SQLite finds a -wal by the database's name, so it must be named after the copy to be
    // replayed with it.
    if (::link(wal.c_str(), (aside + "-wal").c_str()) == 0) ::unlink(wal.c_str());
    ::unlink((file.string() + "-shm").c_str());
    return aside;
}

}  // namespace fh
