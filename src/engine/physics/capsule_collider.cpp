/*
 * Describes a capsule to the physics. The setters store the values as given, apart from the axis,
 * and report each change through shape_changed(); shape() then hands the current values over as a
 * ColliderShape, still unscaled.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace fh {

FH_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::bind(Binding<CapsuleCollider>& b) {
    b.base<Collider>();
    b.field("radius", &CapsuleCollider::radius_).range(0, 1e6);
    b.field("height", &CapsuleCollider::height_).range(0, 1e6);
    b.field("direction", &CapsuleCollider::direction_).range(0, 2);
}

void CapsuleCollider::set_radius(float r) {
    radius_ = r;
    shape_changed();
}

void CapsuleCollider::set_height(float h) {
    height_ = h;
    shape_changed();
}

void CapsuleCollider::set_direction(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shape_changed();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    // set_direction() is not the only way in: bind() exposes direction_ itself, so the axis is
    // clamped again.
    s.axis = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace fh
