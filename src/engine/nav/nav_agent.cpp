/*
 * Moves a game object along a path on the navigation mesh. Enabling registers the agent with
 * Navigation; advance then ties it to a mesh polygon, plans when path_dirty_ is set, and walks the
 * corners by one step. The transform sits base_offset above the mesh, so the offset is taken off
 * before each mesh query and added back after.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"

namespace fh {

FH_REGISTER_COMPONENT(NavAgent);

namespace {

// Where agents look for the mesh below themselves, and around their destinations.
constexpr vec3 place_extents{2, 4, 2};
// Wider than the box for the agent itself, so a target somewhat off the mesh still finds a point
// on it.
constexpr vec3 destination_extents{10, 20, 10};

float ground_distance(vec3 a, vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

void NavAgent::bind(Binding<NavAgent>& b) {
    b.field("speed", &NavAgent::speed).range(0, 1e6);
    b.field("angular_speed", &NavAgent::angular_speed).range(0, 1e6);
    b.field("acceleration", &NavAgent::acceleration).range(0, 1e6);
    b.field("stopping_distance", &NavAgent::stopping_distance).range(0, 1e6);
    b.field("auto_braking", &NavAgent::auto_braking);
    b.field("update_rotation", &NavAgent::update_rotation);
    b.field("base_offset", &NavAgent::base_offset);
    b.op<&NavAgent::set_destination>("set_destination");
    b.op<&NavAgent::stop>("stop");
    b.op<&NavAgent::resume>("resume");
    b.op<&NavAgent::reset_path>("reset_path");
    b.op<&NavAgent::warp>("warp");
}

// With no polygon, the next advance places the agent afresh, wherever it was moved while disabled.
void NavAgent::on_enable() {
    poly_ = 0;
    world().system<Navigation>().add_agent(*this);
}

void NavAgent::on_disable() {
    // Looks the system up without creating it, so disabling never brings a Navigation into being.
    if (auto* nav = world().find_system<Navigation>()) nav->remove_agent(*this);
    velocity_ = vec3(0);
}

bool NavAgent::place(Navigation& nav, vec3 position) {
    vec3 snapped;
    const std::uint64_t poly = nav.nearest_poly(position, place_extents, snapped);
    generation_ = nav.generation();
    if (!poly) return false;
    poly_ = poly;
    transform().set_position(snapped + vec3(0, base_offset, 0));
    // Read back after the snap, or advance would take the agent's own placement for a move by
    // hand.
    last_position_ = transform().position();
    return true;
}

bool NavAgent::plan(Navigation& nav) {
    // Cleared before the search, so a failed plan is not repeated each step but waits for a new
    // destination.
    path_dirty_ = false;
    next_corner_ = 0;
    vec3 end;
    const std::uint64_t end_poly = nav.nearest_poly(destination_, destination_extents, end);
    const vec3 start = transform().position() - vec3(0, base_offset, 0);
    if (!poly_ || !end_poly || !nav.find_corners(poly_, start, end_poly, end, corners_)) {
        has_path_ = false;
        corners_.clear();
        velocity_ = vec3(0);
        return false;
    }
    // The first corner is where the agent stands.
    next_corner_ = corners_.size() > 1 ? 1 : 0;
    has_path_ = true;
    return true;
}

bool NavAgent::set_destination(vec3 target) {
    destination_ = target;
    path_dirty_ = true;
    Navigation* nav = world().find_system<Navigation>();
    // path_dirty_ stays set, so true here means accepted, not that a path exists.
    if (!nav || !nav->has_mesh()) return true;  // planned once the mesh is built
    if ((!poly_ || generation_ != nav->generation()) &&
        !place(*nav, transform().position() - vec3(0, base_offset, 0))) {
        log_line("NavAgent on " + game_object().path() + " is not on the navigation mesh");
        return false;
    }
    return plan(*nav);
}

void NavAgent::set_is_stopped(bool on) {
    is_stopped_ = on;
    // The path is kept; once the flag is cleared the agent speeds up again from rest.
    if (on) velocity_ = vec3(0);
}

void NavAgent::reset_path() {
    has_path_ = false;
    path_dirty_ = false;
    corners_.clear();
    next_corner_ = 0;
    velocity_ = vec3(0);
}

bool NavAgent::warp(vec3 position) {
    // Runs before the mesh is checked, so even a failed warp drops the path.
    reset_path();
    Navigation* nav = world().find_system<Navigation>();
    if (!nav || !nav->has_mesh()) return false;
    return place(*nav, position);
}

// Adds level distances through the corners left: from (0, 0) by (3, 4) to (3, 10) is 5 + 6 = 11.
// Zero means either arrived or no path.
float NavAgent::remaining_distance() const {
    if (!has_path_ || next_corner_ >= corners_.size()) return 0;
    vec3 at = transform().position();
    float sum = 0;
    for (std::size_t i = next_corner_; i < corners_.size(); ++i) {
        sum += ground_distance(at, corners_[i]);
        at = corners_[i];
    }
    return sum;
}

void NavAgent::advance(Navigation& nav, float dt) {
    if (!nav.has_mesh()) return;
    Transform& t = transform();
    const vec3 offset(0, base_offset, 0);
    // A polygon id belongs to the mesh it came from, so a rebuilt mesh makes both it and the path
    // stale.
    if (generation_ != nav.generation()) {
        poly_ = 0;
        if (has_path_) path_dirty_ = true;
    }
    // Placed, rebuilt under, or moved by hand since the last step: find the mesh again.
    if (!poly_ || glm::length(t.position() - last_position_) > 1e-3f) {
        if (!place(nav, t.position() - offset)) return;
        if (has_path_) path_dirty_ = true;
    }
    // Comes before the dt test, so a step of zero length still plans.
    if (path_dirty_) plan(nav);
    if (dt <= 0) return;
    if (!has_path_ || is_stopped_) {
        velocity_ = vec3(0);
        return;
    }
    const float remaining = remaining_distance();
    // The small floor lets an agent with stopping_distance 0 come to rest despite rounding.
    if (remaining <= std::max(stopping_distance, 1e-3f)) {
        velocity_ = vec3(0);
        return;
    }

    const vec3 pos = t.position() - offset;
    float want = speed;
    // The highest speed from which it can still brake in the distance left: acceleration 8, 5
    // remaining and stopping distance 1 give sqrt(2 * 8 * 4) = 8.
    if (auto_braking) want = std::min(want, std::sqrt(2 * acceleration * std::max(remaining - stopping_distance, 0.f)));
    const float pace = move_towards(glm::length(velocity_), want, acceleration * dt);

    // Walk the corners by this step's length.
    vec3 goal = pos;
    float left = pace * dt;
    std::size_t corner = next_corner_;
    // Length left over at a corner goes into the next leg: with 1.0 to walk and a corner 0.4 away,
    // 0.6 is spent beyond it. The division is sound because d is greater than left there, and left
    // is above zero.
    while (left > 0 && corner < corners_.size()) {
        const vec3 c = corners_[corner];
        const float d = ground_distance(goal, c);
        if (d <= left) {
            goal = c;
            left -= d;
            ++corner;
        } else {
            goal += (c - goal) * (left / d);
            left = 0;
        }
    }
    // The goal is only the wish; the mesh decides how far the agent gets. At pace 4 and dt 0.02,
    // falling short by more than 0.09 asks for a new plan on the next step.
    const vec3 moved = nav.move_along(poly_, pos, goal);
    // Held back by an edge the path did not expect (a rebuilt mesh, a push): plan again.
    if (ground_distance(moved, goal) > 0.5f * pace * dt + 0.05f) path_dirty_ = true;
    next_corner_ = corner;
    // Taken from the real movement, so a blocked agent picks up speed from what it achieved, not
    // from what it wanted.
    velocity_ = (moved - pos) / dt;

    t.set_position(moved + offset);
    last_position_ = t.position();
    // Turning ignores slope, and an agent that barely moves keeps its rotation, as it has no clear
    // direction.
    const vec3 flat(velocity_.x, 0, velocity_.z);
    if (update_rotation && glm::length(flat) > 1e-3f)
        t.set_rotation(rotate_towards(t.rotation(), look_rotation(flat), angular_speed * dt));
}

}  // namespace fh
