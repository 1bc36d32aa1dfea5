#pragma once
// A call made by an animation when its clip or state passes a normalised time. It names an
// operation of the object's components; the argument handed over is the one the receiver
// declares (int, float, bool from the int, or string), so data can carry all three.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/core/name.h"
#include "engine/core/reflect.h"

namespace fh {

class GameObject;

struct AnimationEvent {
    float time = 0;  // normalised: 0 at the start of the clip, 1 at its end
    std::string function;
    int int_parameter = 0;
    float float_parameter = 0;
    std::string string_parameter;

    static void bind(FieldList<AnimationEvent>& f) {
        f.field("time", &AnimationEvent::time).range(0, 1);
        f.field("function", &AnimationEvent::function);
        f.field("int_parameter", &AnimationEvent::int_parameter);
        f.field("float_parameter", &AnimationEvent::float_parameter);
        f.field("string_parameter", &AnimationEvent::string_parameter);
    }

    // At load: some component of the animated object declares `function`, taking nothing or
    // one of the values an event carries.
    void validate(DataCheck& check) const;

    // Interned from `function` when the clip is set up.
    Name message;
};

// The same check for events read from elsewhere (an animator's controller file); `where` says
// which state or clip holds the event.
void check_animation_event(const AnimationEvent& event, DataCheck& check, const std::string& where);

// Sends the event to the object's receivers; an object without one ignores it.
void send_animation_event(GameObject& target, const AnimationEvent& event);

// Calls `fire(event)` for every event passed while the normalised time went from `from` to
// `to`, in time order: those at exactly `from` only when `include_from` (a pass that has just
// begun), those at `to` always. A looping clip passes its events once per cycle; a clip that
// plays once only during its single pass. `events` must be sorted by time. `fire` returns
// false to stop, when a receiver changed what is playing.
template <class Fire>
void for_each_passed_event(std::span<const AnimationEvent> events, double from, double to, bool include_from,
                           bool loop, Fire&& fire) {
    if (events.empty() || to < from || (to == from && !include_from)) return;
    auto passed = [&](double t) { return (t > from || (include_from && t >= from)) && t <= to; };
    if (!loop) {
        for (const AnimationEvent& e : events)
            if (passed(e.time) && !fire(e)) return;
        return;
    }
    // A bound on cycles per step, so an absurd speed cannot stall the frame.
    constexpr double max_cycles = 256;
    const double first = std::floor(from);
    const double last = std::min(std::floor(to), first + max_cycles);
    for (double cycle = first; cycle <= last; ++cycle)
        for (const AnimationEvent& e : events)
            if (passed(cycle + e.time) && !fire(e)) return;
}

}  // namespace fh
