/*
 * Describes a sphere to the physics as a shape kind and a radius.
 */
#include "engine/physics/sphere_collider.h"

namespace fh {

FH_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::bind(Binding<SphereCollider>& b) {
    b.base<Collider>();
    b.field("radius", &SphereCollider::radius_).range(0, 1e6);
}

void SphereCollider::set_radius(float r) {
    // Stored before shape_changed, so a shape read during that call has the new radius.
    radius_ = r;
    shape_changed();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace fh
