#pragma once
// The run trace as tests read it: every event a world emits, in order, with its frame, its
// clocks and its fields, and the look-ups the scenario tests share.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace fh {

struct TraceEvent {
    std::string name;
    std::map<std::string, TraceValue, std::less<>> fields;
    std::uint64_t frame = 0;
    double game_time = 0;
    double real_time = 0;

    bool has(std::string_view key) const { return fields.find(key) != fields.end(); }
    const TraceValue& at(std::string_view key) const { return fields.find(key)->second; }
    std::int64_t integer(std::string_view key) const { return std::get<std::int64_t>(at(key)); }
    std::string text(std::string_view key) const { return std::get<std::string>(at(key)); }
    // A number written either way.
    double number(std::string_view key) const {
        const TraceValue& v = at(key);
        return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<std::int64_t>(v));
    }
};

using TraceEvents = std::vector<TraceEvent>;

// Appends every event the world emits from now on to `out`, which must outlive the world's
// trace.
inline void record_trace(World& world, TraceEvents& out) {
    world.system<Trace>().listen([&world, &out](std::string_view name, std::initializer_list<TraceField> fields) {
        TraceEvent e{std::string(name), {}, world.time().frame, world.time().now, world.time().real};
        for (const auto& [key, value] : fields) e.fields.emplace(std::string(key), value);
        out.push_back(std::move(e));
    });
}

inline int count_events(const TraceEvents& events, std::string_view name) {
    int n = 0;
    for (const TraceEvent& e : events) n += e.name == name;
    return n;
}

inline std::vector<const TraceEvent*> events_named(const TraceEvents& events, std::string_view name) {
    std::vector<const TraceEvent*> out;
    for (const TraceEvent& e : events)
        if (e.name == name) out.push_back(&e);
    return out;
}

// The first event so named, and with that text in `field` when one is given.
inline const TraceEvent* first_event(const TraceEvents& events, std::string_view name, std::string_view field = {},
                                     std::string_view value = {}) {
    for (const TraceEvent& e : events)
        if (e.name == name && (field.empty() || (e.has(field) && e.text(field) == value))) return &e;
    return nullptr;
}

inline const TraceEvent* last_event(const TraceEvents& events, std::string_view name) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace fh
