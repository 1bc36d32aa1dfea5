/*
 * Carries a component's mass, drag, constraints and motion over to a Bullet body that the physics
 * world keeps. Enabling registers the component there and disabling takes it out; state_ is the
 * link between them, and while it is null the setters only store their values. Changed settings
 * are reported through props_changed, while forces and velocities go straight to the Bullet body
 * after live_state has brought it up to date. Position and rotation are read from and written to
 * the transform, not the body.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/physics_world.h"

namespace fh {

FH_REGISTER_COMPONENT(Rigidbody);

using detail::to_bt;
using detail::to_quat;
using detail::to_vec3;

Rigidbody::~Rigidbody() = default;

void Rigidbody::bind(Binding<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass_).range(1e-7, 1e9);
    b.field("is_kinematic", &Rigidbody::is_kinematic_);
    b.field("use_gravity", &Rigidbody::use_gravity_);
    b.field("drag", &Rigidbody::drag_).range(0, 1e9);
    b.field("angular_drag", &Rigidbody::angular_drag_).range(0, 1e9);
    b.field("interpolation", &Rigidbody::interpolation);
    b.field("constraints", &Rigidbody::constraints_);
}

void Rigidbody::on_enable() { world().system<PhysicsWorld>().add_body(*this); }

void Rigidbody::on_disable() {
    // Uses find_system and checks the result, so disabling does nothing when the world has no
    // physics system.
    if (auto* physics = world().find_system<PhysicsWorld>()) physics->remove_body(*this);
}

void Rigidbody::props_changed() {
    // Without a state there is no body to update; the new value waits in its field.
    if (!state_) return;
    if (auto* physics = world().find_system<PhysicsWorld>()) physics->body_changed(*this);
}

void Rigidbody::set_mass(float m) {
    // Bullet treats a mass of zero as a static body, so zero or negative input becomes 1e-7.
    mass_ = std::max(m, 1e-7f);
    props_changed();
}

void Rigidbody::set_is_kinematic(bool on) {
    if (on == is_kinematic_) return;
    is_kinematic_ = on;
    props_changed();
}

void Rigidbody::set_use_gravity(bool on) {
    if (on == use_gravity_) return;
    use_gravity_ = on;
    props_changed();
}

void Rigidbody::set_drag(float d) {
    drag_ = std::max(d, 0.f);
    props_changed();
}

void Rigidbody::set_angular_drag(float d) {
    angular_drag_ = std::max(d, 0.f);
    props_changed();
}

void Rigidbody::set_constraints(int freeze_bits) {
    constraints_ = freeze_bits;
    props_changed();
}

void Rigidbody::set_freeze_rotation(bool on) {
    // Touches only the three rotation bits, 16 + 32 + 64 = 112: a body with position_x (2) frozen
    // goes to 114 when on and back to 2 when off.
    set_constraints(on ? constraints_ | freeze::rotation : constraints_ & ~freeze::rotation);
}

// The simulation body with this component's settings applied: a change of mass or kinematic
// state is applied first, or forces given right after it would go to the old body.
detail::BodyState* Rigidbody::live_state() const {
    if (state_ && state_->rebuild)
        if (auto* physics = world().find_system<PhysicsWorld>()) physics->sync_transforms();
    return state_;
}

namespace {
btRigidBody* body_of(detail::BodyState* s) { return s ? s->body.get() : nullptr; }
}  // namespace

namespace {

// Torque that gives the angular acceleration `alpha` (world space) to the body.
btVector3 torque_for(const btRigidBody& b, const btVector3& alpha) {
    const btMatrix3x3& basis = b.getWorldTransform().getBasis();
    const btVector3 local = basis.transpose() * alpha;
    return basis * (local * b.getLocalInertia());
}

}  // namespace

void Rigidbody::add_force(vec3 force, ForceMode mode) {
    btRigidBody* body = body_of(live_state());
    if (!body || is_kinematic_) return;
    btRigidBody& b = *body;
    const btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Scaling by mass cancels Bullet's division by it: at mass 2, an acceleration of 3 becomes
        // a force of 6.
        case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(f * mass_); break;
    }
    b.activate();
}

void Rigidbody::add_relative_force(vec3 force, ForceMode mode) { add_force(rotation() * force, mode); }

void Rigidbody::add_torque(vec3 torque, ForceMode mode) {
    btRigidBody* body = body_of(live_state());
    if (!body || is_kinematic_) return;
    btRigidBody& b = *body;
    const btVector3 t = to_bt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Acceleration: b.applyTorque(torque_for(b, t)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Added directly, without going through the inertia; an axis with a zero angular
            // factor gains no spin.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate();
}

void Rigidbody::add_relative_torque(vec3 torque, ForceMode mode) { add_torque(rotation() * torque, mode); }

void Rigidbody::add_force_at_position(vec3 force, vec3 world_point, ForceMode mode) {
    if (!state_ || is_kinematic_) return;
    const vec3 arm = world_point - position();
    add_force(force, mode);
    add_torque(glm::cross(arm, force), mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration
                                           ? ForceMode::Force
                                           : mode);
}

vec3 Rigidbody::velocity() const { return state_ ? to_vec3(state_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::set_velocity(vec3 v) {
    // Stored first, so the value is kept even when there is no body yet.
    velocity_ = v;
    btRigidBody* body = body_of(live_state());
    if (!body) return;
    body->setLinearVelocity(to_bt(v) * body->getLinearFactor());
    // Setting zero does not wake a sleeping body.
    if (glm::dot(v, v) > 0) body->activate();
}

vec3 Rigidbody::angular_velocity() const {
    return state_ ? to_vec3(state_->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(vec3 w) {
    angular_velocity_ = w;
    btRigidBody* body = body_of(live_state());
    if (!body) return;
    body->setAngularVelocity(to_bt(w) * body->getAngularFactor());
    if (glm::dot(w, w) > 0) body->activate();
}

vec3 Rigidbody::position() const { return transform().position(); }
quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::move_position(vec3 p) { transform().set_position(p); }
void Rigidbody::move_rotation(quat q) { transform().set_rotation(q); }

bool Rigidbody::is_sleeping() const {
    return state_ && !is_kinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (!state_ || is_kinematic_) return;
    // Motion is cleared first, or the body would go on with its old velocity once woken.
    state_->body->setLinearVelocity({0, 0, 0});
    state_->body->setAngularVelocity({0, 0, 0});
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
    if (state_ && !is_kinematic_) state_->body->activate(true);
}

}  // namespace fh
