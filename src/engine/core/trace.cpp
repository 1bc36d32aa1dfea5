/*
 * Turns each emitted event into a line of JSON for a file, a callback or both, after handing the
 * raw fields to the listeners. Write errors are remembered with the file and reported by close,
 * since emit returns nothing.
 */
#include "engine/core/trace.h"

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace fh {

struct Trace::File {
    explicit File(std::FILE* file) : f(file) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }
    bool close() {
        if (f && std::fclose(f) != 0) failed = true;
        f = nullptr;
        return !failed;
    }
    std::FILE* f;
    bool failed = false;  // a line did not reach the file
};

Trace::Trace(World& world) : WorldSystem(world) {}
// Defined here, where File is complete, because unique_ptr must be able to delete it.
Trace::~Trace() = default;

bool Trace::open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    out_ = std::make_unique<File>(f);
    return true;
}

void Trace::capture(std::function<void(const std::string&)> on_line) { on_line_ = std::move(on_line); }

void Trace::emit(std::string_view event, std::initializer_list<TraceField> fields) {
    for (const Listener& l : listeners_) l(event, fields);
    if (!out_ && !on_line_) return;
    const Time& t = world().time();
    // The ordered type keeps insertion order: event hit in frame 12, at 0.5 on both clocks, with a
    // field hp of 3 gives {"frame":12,"t":0.5,"rt":0.5,"ev":"hit","hp":3}.
    nlohmann::ordered_json line;
    line["frame"] = t.frame;
    line["t"] = t.now;
    line["rt"] = t.real;
    line["ev"] = event;
    for (const auto& [key, value] : fields)
        std::visit([&, k = std::string(key)](const auto& v) { line[k] = v; }, value);
    const std::string text = line.dump();
    if (on_line_) on_line_(text);
    if (out_ && out_->f) {
        if (std::fputs(text.c_str(), out_->f) < 0 || std::fputc('\n', out_->f) == EOF || std::fflush(out_->f) != 0)
            out_->failed = true;
    }
}

// A closed file stays in out_ with a null handle, so later lines skip it and a second close gives
// the same answer.
bool Trace::close() { return !out_ || out_->close(); }

void trace(World& world, std::string_view event, std::initializer_list<TraceField> fields) {
    if (Trace* t = world.find_system<Trace>(); t && t->enabled()) t->emit(event, fields);
}

}  // namespace fh

namespace fh {
// The pointer leads into the caller's list, so it is usable only as long as that list lives.
const TraceValue* find_field(std::initializer_list<TraceField> fields, std::string_view key) {
    for (const auto& f : fields)
        if (f.first == key) return &f.second;
    return nullptr;
}
}  // namespace fh
