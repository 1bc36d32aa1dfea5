/*
 * Ties a collider to the physics: enabling registers it with the PhysicsWorld, disabling removes
 * it, and edits in between are passed on by shape_changed(), which does nothing while state_ is
 * null.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace fh {

Collider::~Collider() = default;

void Collider::bind(Binding<Collider>& b) {
    b.field("is_trigger", &Collider::is_trigger_);
    b.field("center", &Collider::center_);
}

void Collider::on_enable() { world().system<PhysicsWorld>().add_collider(*this); }

void Collider::on_disable() {
    // The PhysicsWorld may already be gone here, and then there is nothing to leave.
    if (auto* physics = world().find_system<PhysicsWorld>()) physics->remove_collider(*this);
}

void Collider::shape_changed() {
    if (!state_) return;
    if (auto* physics = world().find_system<PhysicsWorld>()) physics->collider_changed(*this);
}

void Collider::set_is_trigger(bool on) {
    if (on == is_trigger_) return;
    is_trigger_ = on;
    shape_changed();
}

void Collider::set_center(vec3 c) {
    center_ = c;
    shape_changed();
}

Rigidbody* Collider::attached_rigidbody() const {
    // The nearest active and enabled body wins, starting at the collider's own object; a disabled
    // one is passed over for one further up.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->game_object().get_component<Rigidbody>(); rb && rb->is_active_and_enabled()) return rb;
    return nullptr;
}

GameObject& Collider::hit_body() const {
    if (Rigidbody* rb = attached_rigidbody()) return rb->game_object();
    return game_object();
}

void Collider::append_world_triangles(std::vector<vec3>&) const {}

}  // namespace fh
