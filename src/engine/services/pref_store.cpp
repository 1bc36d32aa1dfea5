#include "engine/services/pref_store.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace fh {
namespace {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Stored = std::variant<int, float, std::string>;  // index matches Kind

struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

}  // namespace

const char* kind_name(PrefStore::Kind kind) {
    switch (kind) {
        case PrefStore::Kind::Int: return "int";
        case PrefStore::Kind::Float: return "float";
        case PrefStore::Kind::String: return "string";
    }
    return "?";
}

struct PrefStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::unordered_map<std::string, Stored, StringHash, std::equal_to<>> values;
    // Keys written since the last commit; an empty optional is a delete.
    std::unordered_map<std::string, std::optional<Stored>, StringHash, std::equal_to<>> dirty;

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close(db);
        upsert = remove = nullptr;
        db = nullptr;
    }

    void exec(const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

    void open(const std::string& target) {
        check(nullptr, sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), "open");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
             "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value)");
        check(db, sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                     -1, &upsert, nullptr), "prepare");
        check(db, sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr), "prepare");
        load();
    }

    void load() {
        // Reading every row also proves the file is sound.
        sqlite3_stmt* q = nullptr;
        check(db, sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &q, nullptr), "read");
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            const std::string_view kind = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
            if (kind == "int")
                values[key] = sqlite3_column_int(q, 2);
            else if (kind == "float")
                values[key] = static_cast<float>(sqlite3_column_double(q, 2));
            else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
                values[key] = std::string(text ? text : "");
            }
        }
        sqlite3_finalize(q);
        check(db, rc, "read");
    }

    void write_row(const std::string& key, const std::optional<Stored>& value) {
        sqlite3_stmt* s = value ? upsert : remove;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_text(s, 2, kind_name(static_cast<Kind>(value->index())), -1, SQLITE_STATIC);
            if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(s, 3, *i);
            if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(s, 3, *f);
            if (auto* t = std::get_if<std::string>(&*value))
                sqlite3_bind_text(s, 3, t->c_str(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        }
        check(db, sqlite3_step(s), "write");
    }

    void commit() {
        exec("BEGIN IMMEDIATE");
        try {
            for (const auto& [key, value] : dirty) write_row(key, value);
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        dirty.clear();
    }
};

PrefStore::PrefStore(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) { open(":memory:"); }

PrefStore::PrefStore(World& world, const std::filesystem::path& file)
    : WorldSystem(world), impl_(std::make_unique<Impl>()), file_(file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    open(file.string());
}

void PrefStore::open(const std::string& target) {
    try {
        impl_->open(target);
        return;
    } catch (const SqliteError& e) {
        impl_->close();
        impl_->values.clear();
        if (file_.empty()) throw;
        // The player's data is unreadable: keep the file for inspection, start afresh.
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        const std::filesystem::path aside = file_.string() + ".damaged-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix, ec);
        log_line("store " + file_.string() + " could not be read (" + e.what() + "); moved to " + aside.string() +
                 ", starting a fresh store");
    }
    try {
        impl_->open(target);
    } catch (const SqliteError& e) {
        // Not even a fresh file can be made here: play on in memory.
        impl_->close();
        log_line(std::string("store cannot be created (") + e.what() + "); progress will not be saved");
        impl_->open(":memory:");
    }
}

PrefStore::~PrefStore() { commit(); }

bool PrefStore::has_key(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

std::optional<PrefStore::Kind> PrefStore::kind_of(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return static_cast<Kind>(it->second.index());
}

int PrefStore::get_int(std::string_view key, int fallback) const {
    auto it = impl_->values.find(key);
    const int* v = it == impl_->values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefStore::get_float(std::string_view key, float fallback) const {
    auto it = impl_->values.find(key);
    const float* v = it == impl_->values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::get_string(std::string_view key, const std::string& fallback) const {
    auto it = impl_->values.find(key);
    const std::string* v = it == impl_->values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void PrefStore::set_int(std::string_view key, int value) {
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->dirty.insert_or_assign(std::string(key), Stored(value));
    trace(world(), "pref_set", {{"key", std::string(key)}, {"kind", std::string("int")}, {"value", std::int64_t{value}}});
}

void PrefStore::set_float(std::string_view key, float value) {
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->dirty.insert_or_assign(std::string(key), Stored(value));
    trace(world(), "pref_set", {{"key", std::string(key)}, {"kind", std::string("float")}, {"value", double{value}}});
}

void PrefStore::set_string(std::string_view key, const std::string& value) {
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->dirty.insert_or_assign(std::string(key), Stored(value));
    trace(world(), "pref_set", {{"key", std::string(key)}, {"kind", std::string("string")}, {"value", value}});
}

void PrefStore::delete_key(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->dirty.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::commit() {
    if (impl_->dirty.empty()) return;
    try {
        impl_->commit();
    } catch (const SqliteError& e) {
        // Kept dirty: the next frame tries again.
        log_line(std::string("store commit failed: ") + e.what());
    }
}

std::size_t PrefStore::size() const { return impl_->values.size(); }

}  // namespace fh
