#pragma once
// Plays a headless input script through the engine's input layer, the way fingers and keys
// would. One event per line: `<real seconds> <verb> <args>`:
//   tap OBJECT_PATH        press and release on a UI object (at the centre of its rectangle)
//   hold OBJECT_PATH       press and keep the finger down
//   release OBJECT_PATH    lift the finger that holds the object
//   drag DX DY SECONDS     one finger from the screen centre, moved by DX, DY pixels over SECONDS
//   key NAME               press and release a key
// Blank lines and lines starting with '#' are ignored.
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
    std::vector<Drag> drags_;
    std::vector<std::pair<std::string, int>> held_;  // object path -> finger
    int next_finger_ = 100;
};

}  // namespace fh
