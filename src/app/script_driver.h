#pragma once
// Plays a headless input script through the engine's input layer, the way fingers and keys
// would. One event per line: `<real seconds> <verb> <args>`:
//   tap OBJECT_PATH        press and release on a UI object (at the centre of its rectangle)
//   hold OBJECT_PATH       press and keep the finger down
//   release OBJECT_PATH    lift the finger that holds the object
//   drag DX DY SECONDS     one finger from the screen centre, moved by DX, DY pixels over SECONDS
//   key NAME               press and release a key, as the window's keyboard does (the desk
//                          controls read it, so `key space` fires and `key escape` pauses)
// Blank lines and lines starting with '#' are ignored.
// A tap or hold whose object is not on screen yet (a scene still loading on a slow machine)
// waits for it, up to `patience` real seconds, and every later event moves back by the same
// wait, so the script keeps its own spacing; past that it is logged and dropped.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fh {

class World;

struct ScriptEvent {
    double at = 0;
    std::string verb;
    std::string target;  // object path or key name
    vec2 delta{0};
    float seconds = 0;
    int line = 0;
};

// Throws std::runtime_error naming the file and the line of a bad event.
std::vector<ScriptEvent> parse_script(const std::string& text, const std::string& file);

class ScriptDriver {
public:
    static constexpr double patience = 10;

    explicit ScriptDriver(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

    // Feeds what is due by the world's real clock; call before each frame.
    void feed(World& world);
    bool finished() const { return next_ >= events_.size() && drags_.empty(); }

private:
    struct Drag {
        int finger;
        vec2 from, by;
        double start, seconds;
    };
    void start(World& world, const ScriptEvent& e);
    void advance_drags(World& world);

    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    double late_ = 0;                      // real seconds every later event is moved back by
    std::optional<double> waiting_since_;  // the next event waits for its object
    std::vector<Drag> drags_;
    std::vector<std::pair<std::string, int>> held_;  // object path -> finger
    int next_finger_ = 100;
};

}  // namespace fh
