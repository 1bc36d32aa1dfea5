/*
 * Turns script text into events sorted by time and plays them into Input as touches and keys. Each
 * feed first moves the drags under way, then starts the events that are due, in order. An event
 * waiting for its object holds back those behind it, and the time lost is added to late_, which
 * shifts the rest of the script. Finger numbers count up from 100 and are not reused, so
 * overlapping touches stay apart.
 */
#include "app/script_driver.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "app/ui_fingers.h"

namespace fh {

std::vector<ScriptEvent> parse_script(const std::string& text, const std::string& file) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream in(line);
        ScriptEvent e;
        e.line = number;
        // A line without a leading number is skipped if it is blank or its first word starts with
        // '#'; anything else is an error.
        if (!(in >> e.at)) {
            std::string first;
            std::istringstream probe(line);
            if (!(probe >> first) || first.front() == '#') continue;
            throw std::runtime_error(file + ":" + std::to_string(number) + ": expected a time in seconds");
        }
        in >> e.verb;
        bool ok = true;
        if (e.verb == "tap" || e.verb == "hold" || e.verb == "release" || e.verb == "key")
            ok = static_cast<bool>(in >> e.target);
        else if (e.verb == "drag")
            ok = static_cast<bool>(in >> e.delta.x >> e.delta.y >> e.seconds) && e.seconds >= 0;
        else
            throw std::runtime_error(file + ":" + std::to_string(number) + ": unknown verb '" + e.verb + "'");
        if (!ok || e.at < 0) throw std::runtime_error(file + ":" + std::to_string(number) + ": bad arguments for " + e.verb);
        events.push_back(std::move(e));
    }
    // The sort is stable, so events with equal times run in the order they were written, such as a
    // hold before its release.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    return events;
}

void ScriptDriver::start(World& world, const ScriptEvent& e) {
    Input& input = world.system<Input>();
    if (e.verb == "tap") {
        if (!tap_element(world, e.target, next_finger_++)) log_line("script: nothing to tap at " + e.target);
    } else if (e.verb == "hold") {
        const auto at = screen_centre(world, e.target);
        if (!at) {
            log_line("script: nothing to hold at " + e.target);
            return;
        }
        held_.emplace_back(e.target, next_finger_);
        input.touch_down(next_finger_++, *at);
    } else if (e.verb == "release") {
        auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == e.target; });
        if (it == held_.end()) return;
        // If the object has gone by now, the finger is still lifted, at (0, 0), so it does not
        // stay down for the rest of the run.
        const vec2 at = screen_centre(world, e.target).value_or(vec2(0));
        input.touch_up(it->second, at);
        held_.erase(it);
    } else if (e.verb == "key") {
        input.key_down(Name(e.target));
        input.key_up(Name(e.target));
    } else if (e.verb == "drag") {
        const Screen& screen = world.system<Screen>();
        const vec2 centre(screen.width() / 2.f, screen.height() / 2.f);
        input.touch_down(next_finger_, centre);
        drags_.push_back({next_finger_++, centre, e.delta, world.time().real, e.seconds});
    }
}

void ScriptDriver::advance_drags(World& world) {
    Input& input = world.system<Input>();
    const double now = world.time().real;
    std::erase_if(drags_, [&](const Drag& d) {
        // The position comes from elapsed time, not from steps per frame: 300 pixels over 0.5 s
        // stand at 150 after 0.25 s. The cap makes a late frame end exactly on the full distance,
        // and a drag of 0 seconds finishes at once without a division by zero.
        const double t = d.seconds > 0 ? std::min(1.0, (now - d.start) / d.seconds) : 1.0;
        const vec2 at = d.from + d.by * static_cast<float>(t);
        input.touch_move(d.finger, at);
        if (t < 1) return false;
        input.touch_up(d.finger, at);
        return true;
    });
}

void ScriptDriver::feed(World& world) {
    advance_drags(world);
    const double now = world.time().real;
    while (next_ < events_.size() && events_[next_].at + late_ <= now) {
        const ScriptEvent& e = events_[next_];
        const bool needs_target = e.verb == "tap" || e.verb == "hold";
        // Only tap and hold wait. Returning here leaves next_ in place, so the same event is tried
        // again next frame.
        if (needs_target && !screen_centre(world, e.target)) {
            if (!waiting_since_) waiting_since_ = now;
            if (now - *waiting_since_ < patience) return;
        }
        // An event at 2 s whose object appears at 5 s adds 3 to late_, so one written for 4 s runs
        // at 7 s. A wait that runs out counts too, and start then logs the missing object.
        if (waiting_since_) late_ += now - *waiting_since_;
        waiting_since_.reset();
        start(world, events_[next_++]);
    }
}

}  // namespace fh
