#include "engine/services/pref_store.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/portability.h"
#include "engine/platform/profile_sync.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/prefs_file.h"
#include "engine/services/profile_lock.h"

namespace fh {
namespace {

using Stored = PrefsFile::Stored;

// is_transparent, together with std::equal_to<>, lets the map be searched by string_view without
// building a string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Opening waits this long for a busy file; a commit inside a frame only briefly.
constexpr int open_busy_ms = 2000;
constexpr int commit_busy_ms = 50;
// The wait between tries doubles from the first value up to the last: 1, 2, 4, 8, 16 and then 30
// seconds.
constexpr double first_retry_s = 1, last_retry_s = 30;

// A value read as an int: itself, or another kind's value when it is exactly a whole number.
std::optional<int> exact_int(const Stored& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // The limit is the largest float below 2^31, so the cast cannot overflow. 3.0 gives 3, while
    // 2.5, infinity and NaN give nothing.
    if (auto* f = std::get_if<float>(&v))
        if (std::floor(*f) == *f && std::abs(*f) <= 2147483520.f) return static_cast<int>(*f);
    // The number must use up the whole text: "12" gives 12, while "12.5", "12 " and an empty text
    // give nothing.
    if (auto* t = std::get_if<std::string>(&v)) {
        int out = 0;
        const char* end = t->data() + t->size();
        if (auto [p, ec] = std::from_chars(t->data(), end, out); ec == std::errc() && p == end && !t->empty()) return out;
    }
    return std::nullopt;
}

std::optional<float> exact_float(const Stored& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v))
        if (std::abs(*i) <= (1 << 24)) return static_cast<float>(*i);
    if (auto* t = std::get_if<std::string>(&v)) {
        double out = 0;
        const char* end = t->data() + t->size();
        if (auto [p, ec] = from_chars_double(t->data(), end, out); ec == std::errc() && p == end && !t->empty() &&
                                                                 std::isfinite(out) && std::abs(out) <= FLT_MAX)
            return static_cast<float>(out);
    }
    return std::nullopt;
}

// SQLite reports a file it may not write as one it cannot open; the system says which it is.
bool read_only_place(const std::string& file) {
    // A file that does not exist yet is judged by its folder, and a bare file name by the current
    // folder. Other failures of access(), such as a missing folder, do not count as read-only.
    const std::filesystem::path p(file);
    const std::string probe = std::filesystem::exists(p) ? file : p.parent_path().string();
    return ::access(probe.empty() ? "." : probe.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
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
    World& world;
    std::string target;  // the file, or ":memory:"
    // Declared before the file: the lock is dropped only after the database is closed.
    ProfileLock lock;
    PrefsFile file;
    // What the getters see, including changes that have not reached the file.
    std::unordered_map<std::string, Stored, StringHash, std::equal_to<>> values;
    // The latest unsaved change for a key, with nullopt for a deletion. Setting one key ten times
    // between commits leaves one entry.
    PrefsFile::Writes dirty;
    Saving saving = Saving::Saved;
    std::string problem;  // why writes do not reach the file
    // The world's real time before which an ordinary commit does not try again; used while saving
    // is Retrying.
    double retry_at = 0;
    double retry_gap = first_retry_s;

    Impl(World& w, std::string t) : world(w), target(std::move(t)) {}

    void say(const std::string& line) const { log_line("store " + target + ": " + line); }

    // Clearing first keeps rows from an earlier, partly finished read out of the result. Rows that
    // cannot be used are logged and passed over.
    PrefsFile::Outcome load() {
        values.clear();
        return file.read_rows([this](std::string key, Stored value) { values.insert_or_assign(std::move(key), std::move(value)); },
                              [this](const std::string& why) { say("skipped " + why); });
    }

    // Open for writing and read; a damaged file is moved aside once and a fresh one made.
    void open() {
        // An in-memory store has no file to share, so it takes no lock.
        if (target != ":memory:" && !lock.take(target)) {
            open_read_only(Saving::InUse, "this profile is in use by another game; progress here is not saved");
            return;
        }
        // Opening and loading count as one attempt, since damage may show up just when the rows
        // are read. Damage on the first attempt moves the file aside and tries again; a second
        // failure, or one of another sort, goes to fall_back().
        for (int attempt = 0;; ++attempt) {
            PrefsFile::Outcome r = file.open_for_writing(target, open_busy_ms);
            if (r) r = load();
            if (r) break;
            // The file is closed off and its partly read rows dropped before it is moved or opened
            // another way.
            file.abandon();
            values.clear();
            if (r.fault != PrefsFile::Fault::Damage || attempt > 0 || target == ":memory:") {
                fall_back(r);
                return;
            }
            set_aside(r.message);
        }
        // The long wait was for start-up; from here on a busy file may hold up a commit just
        // briefly.
        file.set_busy_timeout(commit_busy_ms);
    }

    void set_aside(const std::string& why) {
        lock.release();
        const auto aside = PrefsFile::move_aside(target);
        if (aside.empty()) {
            say("could not be read (" + why + ") nor moved aside; starting a fresh store over it");
        } else {
            say("could not be read (" + why + "); moved to " + aside.string() + ", starting a fresh store");
        }
        lock.take(target);
    }

    // The file cannot be written now: read what it holds and keep the game's writes in memory.
    void fall_back(const PrefsFile::Outcome& why) {
        if (why.fault == PrefsFile::Fault::ReadOnly || read_only_place(target)) {
            open_read_only(Saving::ReadOnly, "the saved data is read-only (" + why.message + "); progress is not saved");
            return;
        }
        open_read_only(Saving::Retrying, "progress cannot be saved right now (" + why.message + ")");
        // open_read_only() may have changed the state to Unsaved. A retry is scheduled just when
        // the old data was read, since otherwise a later commit could overwrite values nobody has
        // seen.
        if (saving == Saving::Retrying) retry_at = world.time().real + retry_gap;
    }

    void open_read_only(Saving state, const std::string& why) {
        PrefsFile::Outcome r = file.open_for_reading(target, open_busy_ms);
        if (r) r = load();
        // A plain read needs a -shm it may have no room or right to make (a full disk, no free
        // inodes, a read-only place). While this game holds the profile nobody else writes
        // it, so the file can be read as it stands, or through a copy where it has a -wal or a
        // journal to replay. A file another connection holds busy may be mid-change: not so.
        if (!r && r.fault != PrefsFile::Fault::Damage && !r.busy && state != Saving::InUse) {
            file.abandon();
            if (!std::filesystem::exists(target + "-wal") && !std::filesystem::exists(target + "-journal")) {
                r = file.open_for_reading(target, open_busy_ms, true);
                if (r) r = load();
            } else {
                r = load_private_copy();
            }
        }
        if (!r) {
            file.abandon();
            values.clear();
            // Nothing could be read: writing now would put fresh values over the player's own.
            // Where there is no file yet there is nothing to put them over, and a retry that
            // makes the file saves the new player's start.
            std::error_code ec;
            const bool no_file = state == Saving::Retrying && !std::filesystem::exists(target, ec) && !ec;
            if (!no_file) state = Saving::Unsaved;
        }
        saving = state;
        problem = why;
        say(why + (state == Saving::Unsaved ? "; the saved data could not be read, progress will not be saved" : ""));
    }

    // The file with its -wal or journal copied to a private folder elsewhere, where SQLite
    // may replay them; the copy is gone once it has been read.
    PrefsFile::Outcome load_private_copy() {
        std::error_code ec;
        std::string folder = (std::filesystem::temp_directory_path(ec) / "fernhollow-prefs-XXXXXX").string();
        if (ec || !::mkdtemp(folder.data())) return {PrefsFile::Fault::Passing, "no private folder for a copy"};
        const std::filesystem::path copy = std::filesystem::path(folder) / "prefs.db";
        PrefsFile::Outcome r;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            const std::filesystem::path from = target + suffix;
            if (std::filesystem::exists(from, ec) && !std::filesystem::copy_file(from, copy.string() + suffix, ec))
                r = {PrefsFile::Fault::Passing, "the copy could not be made: " + ec.message()};
        }
        if (r) r = file.open_for_writing(copy.string(), open_busy_ms);
        if (r) r = load();
        file.close();
        std::filesystem::remove_all(folder, ec);
        return r;
    }

    void commit(bool last) {
        if (saving == Saving::ReadOnly || saving == Saving::InUse || saving == Saving::Unsaved) return;
        // While retrying, an attempt is made even with nothing new to write: it is what tells
        // the player their progress is saved again.
        if (dirty.empty() && saving != Saving::Retrying) return;
        if (saving == Saving::Retrying && !last && world.time().real < retry_at) return;
        PrefsFile::Outcome r;
        if (!file.writable()) r = file.open_for_writing(target, commit_busy_ms);
        if (r) r = file.commit(dirty);
        if (r) {
            dirty.clear();
            profile_written();
            if (saving == Saving::Retrying) say("saving works again; progress is saved");
            saving = Saving::Saved;
            problem.clear();
            retry_gap = first_retry_s;
            return;
        }
        if (saving == Saving::Saved)
            say("progress cannot be saved right now (" + r.message + "); it is kept and saved as soon as it can be");
        saving = Saving::Retrying;
        problem = "progress cannot be saved right now (" + r.message + ")";
        retry_at = world.time().real + retry_gap;
        retry_gap = std::min(retry_gap * 2, last_retry_s);
    }

    template <class T>
    void set(std::string_view key, T value, const char* kind, TraceValue traced) {
        // The value is copied here and moved on the next line, so these two must stay in this
        // order. Nothing is written to the file until a commit.
        values.insert_or_assign(std::string(key), Stored(value));
        dirty.insert_or_assign(std::string(key), Stored(std::move(value)));
        trace(world, "pref_set", {{"key", std::string(key)}, {"kind", std::string(kind)}, {"value", std::move(traced)}});
    }

    const Stored* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

PrefStore::PrefStore(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(world, ":memory:")) {
    impl_->open();
}

PrefStore::PrefStore(World& world, const std::filesystem::path& file)
    : WorldSystem(world), impl_(std::make_unique<Impl>(world, file.string())), file_(file) {
    std::error_code ec;
    // An error here is not reported on the spot; a folder that could not be made shows up when
    // open() fails to create the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    impl_->open();
}

PrefStore::~PrefStore() {
    // Tries even while a retry is still being waited for. What remains in `dirty` afterwards is
    // lost with the object, so its count is logged.
    impl_->commit(true);
    if (!impl_->dirty.empty())
        impl_->say(std::to_string(impl_->dirty.size()) + " changes of this session could not be saved");
}

bool PrefStore::has_key(std::string_view key) const { return impl_->find(key) != nullptr; }

std::optional<PrefStore::Kind> PrefStore::kind_of(std::string_view key) const {
    const Stored* v = impl_->find(key);
    if (!v) return std::nullopt;
    // The enumerators of Kind must stay in the order of the alternatives in Stored, because the
    // variant's index is cast directly.
    return static_cast<Kind>(v->index());
}

// A value of another kind is converted when exact_int() can do so: a stored text "12" reads as 12,
// while "abc" gives the fallback.
int PrefStore::get_int(std::string_view key, int fallback) const {
    const Stored* v = impl_->find(key);
    return v ? exact_int(*v).value_or(fallback) : fallback;
}

float PrefStore::get_float(std::string_view key, float fallback) const {
    const Stored* v = impl_->find(key);
    return v ? exact_float(*v).value_or(fallback) : fallback;
}

// Numbers are not turned into text: a key holding the int 5 gives the fallback here.
std::string PrefStore::get_string(std::string_view key, const std::string& fallback) const {
    const Stored* v = impl_->find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : fallback;
}

void PrefStore::set_int(std::string_view key, int value) { impl_->set(key, value, "int", std::int64_t{value}); }

void PrefStore::set_float(std::string_view key, float value) { impl_->set(key, value, "float", double{value}); }

void PrefStore::set_string(std::string_view key, const std::string& value) { impl_->set(key, value, "string", value); }

// The nullopt left in `dirty` carries the deletion to the file and replaces an unsaved value for
// the same key. An unknown key leaves nothing to commit.
void PrefStore::delete_key(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->dirty.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::commit() { impl_->commit(false); }

PrefStore::Saving PrefStore::saving() const { return impl_->saving; }

std::string PrefStore::saving_problem() const { return impl_->saving == Saving::Saved ? std::string() : impl_->problem; }

// Counts changed keys, not calls: two sets of the same key count once.
std::size_t PrefStore::pending() const { return impl_->dirty.size(); }

std::size_t PrefStore::size() const { return impl_->values.size(); }

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace fh
