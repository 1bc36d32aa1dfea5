/*
 * Derives world poses by walking up the parent chain and turns world-space writes back into local
 * values, which are the only pose stored. Setters for world values go through the parent's inverse
 * and end in the local setters, whose touch() advances the change counters. Nothing is cached, so
 * each world read costs time in proportion to the depth of the hierarchy.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace fh {

vec3 Transform::parent_position() const { return parent_->transform_point(local_position_); }

quat Transform::parent_rotation() const { return glm::normalize(parent_->rotation() * local_rotation_); }

// Multiplies axis by axis and ignores the rotations between levels, so shear from a rotated child
// of an unevenly scaled parent is not represented.
vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

void Transform::set_parent_position(float x, float y, float z) {
    set_local_position(parent_->inverse_transform_point({x, y, z}));
}

void Transform::set_rotation(quat q) {
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::set_position_and_rotation(vec3 p, quat q) {
    set_position(p);
    set_rotation(q);
}

mat4 Transform::local_to_world() const {
    mat4 local = glm::translate(mat4(1), local_position_) * glm::mat4_cast(local_rotation_) *
                 glm::scale(mat4(1), local_scale_);
    return parent_ ? parent_->local_to_world() * local : local;
}

mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

vec3 Transform::transform_point(vec3 p) const {
    const vec3 local = local_position_ + local_rotation_ * (local_scale_ * p);
    return parent_ ? parent_->transform_point(local) : local;
}

vec3 Transform::inverse_transform_point(vec3 p) const {
    const vec3 in_parent = parent_ ? parent_->inverse_transform_point(p) : p;
    const vec3 s = local_scale_;
    // An axis scaled to zero cannot be undone; dividing by 1 there keeps the result finite.
    const vec3 safe{s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1, s.z != 0 ? s.z : 1};
    return (glm::inverse(local_rotation_) * (in_parent - local_position_)) / safe;
}

void Transform::translate(vec3 delta, Space space) {
    // A Self delta is rotated but not scaled, so its length is in world units.
    set_position(position() + (space == Space::Self ? transform_direction(delta) : delta));
}

void Transform::rotate(vec3 euler_degrees, Space space) {
    const quat r = euler(euler_degrees);
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * r);
    else
        set_rotation(r * rotation());
}

void Transform::rotate_around(vec3 point, vec3 ax, float degrees) {
    const quat r = angle_axis(degrees, ax);
    // Turns the offset from the pivot: with the pivot at x = 2 and the object at x = 5, half a
    // turn about y takes the offset from 3 to -3 and the object to x = -1.
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(vec3 target, vec3 world_up) {
    const vec3 d = target - position();
    if (glm::length(d) > 1e-6f) set_rotation(look_rotation(d, world_up));
}

void Transform::set_parent(Transform* parent, bool keep_world_pose) {
    // Refuses a parent from its own subtree, since a cycle would make the walks up the chain
    // endless.
    if (parent == parent_ || parent == this || (parent && parent->is_child_of(*this))) return;
    // The world pose must be read before parent_ changes, as it is derived from the old chain.
    const vec3 p = position();
    const quat q = rotation();
    const vec3 s = lossy_scale();
    if (parent_) std::erase(parent_->child_list(), this);
    parent_ = parent;
    if (parent_) parent_->child_list().push_back(this);
    if (keep_world_pose) {
        set_position(p);
        set_rotation(q);
        const vec3 ps = parent_ ? parent_->lossy_scale() : vec3(1);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3.
        set_local_scale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z});
    }
    touch();
    owner_->on_parent_changed();
}

std::size_t Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& c = parent_->child_list();
    return static_cast<std::size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

// Takes the first child that matches each part and does not go back to try a later sibling of the
// same name. An empty path gives this transform, a missing part null.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children())
            if (c->game_object().name() == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Summing up the chain lets a parent's change show in its descendants without visiting them: own 3
// and parent 5 give 8, then 9 once the parent moves.
std::uint64_t Transform::version() const { return version_ + (parent_ ? parent_->version() : 0); }

}  // namespace fh
