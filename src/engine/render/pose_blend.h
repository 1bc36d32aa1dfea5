#pragma once
// What the player sees between the game's fixed steps. The world moves in steps of 0.02 s, so
// at 144 frames a second most frames fall between two steps and anything the steps move (the
// physics, the aim's sway and kick, a body's fall) would stand still for two or three frames
// and then jump. This draws each such object where it is that far between its pose before the
// last step and its pose after it, and puts it back once drawn: the game itself never sees a
// blended pose, so the headless runner and every rule of play are exactly as without it.
// Objects that something moved after the last step (in a frame's update) are drawn as they
// are, and so is one that jumped farther than `jump` (a respawn, a teleport). Only the windowed
// game blends; the physics then finds a blended body put back where its step left it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_system.h"

namespace fh {

class PoseBlend : public WorldSystem {
public:
    explicit PoseBlend(World& world) : WorldSystem(world) {}

    bool enabled = true;
    float jump = 5;  // world units

    // Before the frame is drawn: the blended poses go in; `restore` after drawing takes them out.
    void apply();
    void restore();
    // How far the world is between its last step and the next one, 0..1.
    float fraction() const;

    void on_fixed_step_begin() override;
    void on_fixed_step(float dt) override;

private:
    struct Pose {
        vec3 position;
        quat rotation;
        bool operator==(const Pose&) const = default;
    };
    struct Moved {
        ObjectRef object;
        Pose before, after;
    };
    std::unordered_map<std::uint64_t, Pose> before_;  // by object serial, at the step's start
    std::vector<Moved> moved_;                        // what the last step moved
    std::vector<std::size_t> applied_;  // entries of moved_ drawn blended this frame
};

}  // namespace fh
