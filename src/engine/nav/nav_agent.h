#pragma once
// Walks its object along the navigation mesh to a destination, in game time, turning it to face
// where it goes. The navigation system advances every agent in the late step of the frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Navigation;

class NavAgent : public Component {
public:
    static void bind(Binding<NavAgent>& b);

    float speed = 3.5f;            // units per second at full pace
    float angular_speed = 120;     // degrees per second
    float acceleration = 8;        // units per second squared
    float stopping_distance = 0;   // arrives when this close
    bool auto_braking = true;      // slows down to stop at the destination
    bool update_rotation = true;
    float base_offset = 0;         // height of the object's origin above the mesh

    // Snaps the target to the mesh and plans the way there; false when the mesh exists but no
    // way can be found. Before the mesh is built the request waits for it.
    bool set_destination(vec3 target);
    vec3 destination() const { return destination_; }
    bool is_stopped() const { return is_stopped_; }
    // Stopping keeps the path; resuming goes on along it.
    void set_is_stopped(bool on);
    void stop() { set_is_stopped(true); }
    void resume() { set_is_stopped(false); }
    bool has_path() const { return has_path_; }
    bool path_pending() const { return path_dirty_; }
    void reset_path();
    vec3 velocity() const { return velocity_; }
    // Along the ground (ignoring height), from the agent through the remaining corners.
    float remaining_distance() const;
    // Puts the agent at the mesh point nearest `position`, dropping its path.
    bool warp(vec3 position);
    bool is_on_nav_mesh() const { return poly_ != 0; }
    const std::vector<vec3>& path_corners() const { return corners_; }

    void on_enable();
    void on_disable();

private:
    friend class Navigation;
    void advance(Navigation& nav, float dt);
    bool place(Navigation& nav, vec3 position);
    bool plan(Navigation& nav);

    vec3 destination_{0};
    vec3 velocity_{0};
    vec3 last_position_{0};
    std::vector<vec3> corners_;
    std::size_t next_corner_ = 0;
    std::uint64_t poly_ = 0;
    std::uint32_t generation_ = 0;
    bool is_stopped_ = false;
    bool has_path_ = false;
    bool path_dirty_ = false;
};

}  // namespace fh
