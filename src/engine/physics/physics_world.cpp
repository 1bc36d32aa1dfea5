/*
 * Keeps a Bullet simulation in step with the engine's transforms, colliders and rigid bodies.
 * Components register and report changes, which mostly sets dirty flags; sync() does the work
 * before the next step or query. It first decides which body each collider belongs to, then
 * updates bodies, then colliders that have an object of their own. A solid collider under a body
 * becomes part of that body's shape, while triggers, terrain and colliders without a body get
 * their own static object. After a step, poses go back to the transforms and new contacts are
 * queued.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace fh {

using namespace detail;

namespace detail {

// Finds the collider behind a simulation object. The child index matters only for bodies, where it
// is the position in solids, the same order in which rebuild_body() adds the children.
ColliderState* resolve(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == collider_object) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != body_object) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    // A body that uses its only solid directly reports no child index, so an index out of range
    // means the first solid.
    if (child < 0 || child >= static_cast<int>(b->solids.size())) child = 0;
    return b->solids[static_cast<std::size_t>(child)];
}

GameObject& body_object_of(const ColliderState& c) {
    return c.body ? c.body->rigidbody->game_object() : c.collider->game_object();
}

}  // namespace detail

namespace {

// Drag as a fraction of velocity lost per second, matched at the fixed step to a drag that
// takes v·drag·dt off the velocity every step.
btScalar damping_for(float drag) {
    if (drag <= 0) return 0;
    // Bullet multiplies the velocity by (1 - damping)^dt. With a step of 0.02 this formula makes
    // that factor 1 / (1 + 0.02 * drag): drag 1 gives a damping of about 0.63, and each step
    // divides the velocity by 1.02.
    const double per_second = 1.0 - std::pow(1.0 + 0.02 * drag, -50.0);
    return static_cast<btScalar>(std::clamp(per_second, 0.0, 1.0));
}

}  // namespace

// ---- where colliders and bodies are ----------------------------------------------------------

BodyState* PhysicsWorld::Impl::find_body(const Collider& c) {
    // Looks for a body that is registered with the physics, which state_ shows, starting at the
    // collider's own object; the nearest one wins.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->game_object().get_component<Rigidbody>(); rb && rb->state_) return rb->state_;
    return nullptr;
}

btTransform PhysicsWorld::Impl::collider_pose(const ColliderState& c) {
    const Transform& t = c.collider->transform();
    // The centre goes through the full transform, so scale applies to it as well. shape_offset
    // differs from identity only for terrain.
    const vec3 origin = c.uses_center ? t.transform_point(c.collider->center()) : t.position();
    return btTransform(to_bt(t.rotation()), to_bt(origin)) * c.shape_offset;
}

btTransform PhysicsWorld::Impl::body_pose(const BodyState& b) {
    const Transform& t = b.rigidbody->transform();
    return btTransform(to_bt(t.rotation()), to_bt(t.position()));
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::Impl::unshape_body(BodyState& b) {
    // The body leaves the simulation before its shape changes, and takes the placeholder so that
    // it never points at a shape about to be replaced or freed. sync_body() puts it back, as
    // rebuild is set.
    if (b.in_world) sim.removeRigidBody(b.body.get());
    b.in_world = false;
    b.body->setCollisionShape(b.placeholder.get());
    b.rebuild = true;
}

// Undoes attach() for either role. The body's list and shape have to be put right before c.body is
// cleared, since both are reached through it.
void PhysicsWorld::Impl::detach(ColliderState& c) {
    if (c.in_compound) {
        std::erase(c.body->solids, &c);
        unshape_body(*c.body);
        c.in_compound = false;
    } else if (c.object) {
        sim.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    c.body = nullptr;
}

void PhysicsWorld::Impl::attach(ColliderState& c, BodyState* b) {
    c.body = b;
    c.trigger = c.collider->is_trigger();
    const bool terrain = c.collider->shape().kind == ColliderShape::Kind::Terrain;
    // Only solids join the body. A trigger has to stay apart because the no-response flag is set
    // for a whole object, and terrain keeps its static height field.
    c.in_compound = b && !c.trigger && !terrain;
    // Marks the recorded version as stale; the real one is stored below, or by rebuild_body() for
    // a solid.
    c.version = ~0ull;
    if (c.in_compound) {
        b->solids.push_back(&c);
        unshape_body(*b);
        return;
    }
    // A shape last built as part of a body may be a convex hull, while an object of its own uses
    // the mesh's triangles.
    if (!c.shape || c.shape_dirty || c.shape_convex) build_shape(c, false);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(collider_object);
    c.object->setUserPointer(&c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // With this flag Bullet still finds the contacts but does not push anything apart.
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(collider_pose(c));
    sim.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.version = c.collider->transform().version();
    c.parent = c.collider->transform().parent();
}

void PhysicsWorld::Impl::resolve_topology() {
    topology_dirty = false;
    for (auto& cp : colliders) {
        ColliderState& c = *cp;
        BodyState* want = find_body(*c.collider);
        const bool trigger = c.collider->is_trigger();
        const bool terrain = c.collider->shape().kind == ColliderShape::Kind::Terrain;
        const bool compound = want && !trigger && !terrain;
        // The last test catches a collider that was just added without a body: everything else
        // already matches, but it has no object yet and still needs attach().
        if (want == c.body && trigger == c.trigger && compound == c.in_compound && (compound || c.object)) continue;
        detach(c);
        attach(c, want);
    }
}

void PhysicsWorld::Impl::forget_pairs(std::uint32_t id) {
    // The id may be in either half of the key. Erasing keeps the rest in order, which the binary
    // search in collect_contacts() depends on.
    std::erase_if(touching, [id](std::uint64_t k) { return std::uint32_t(k >> 32) == id || std::uint32_t(k) == id; });
}

// ---- bodies and transforms in step ------------------------------------------------------------

void PhysicsWorld::Impl::apply_props(BodyState& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.is_kinematic();
    // Mass 0 tells Bullet that a body is not dynamic, so a dynamic body gets at least a tiny mass.
    const btScalar mass = kinematic ? 0 : std::max(rb.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    // The inertia comes from the current shape, so the shape must be set before this is called.
    if (!kinematic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // A kinematic body must not fall asleep, or Bullet would stop working out its velocity
        // from its movement.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // Only the forced call can leave DISABLE_DEACTIVATION; activate() alone would leave a body
        // that was kinematic awake for good.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Without the flag, addRigidBody() would give the body the world's gravity again.
    if (rb.use_gravity())
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Has to follow setMassProps(), because Bullet stores gravity as a force worked out from the
    // mass.
    body.setGravity(rb.use_gravity() ? sim.getGravity() : btVector3(0, 0, 0));
    body.setDamping(damping_for(rb.drag()), damping_for(rb.angular_drag()));
    const int c = rb.constraints();
    // A factor of 0 blocks movement along that world axis and 1 leaves it free.
    body.setLinearFactor({c & freeze::position_x ? 0.f : 1.f, c & freeze::position_y ? 0.f : 1.f,
                          c & freeze::position_z ? 0.f : 1.f});
    body.setAngularFactor({c & freeze::rotation_x ? 0.f : 1.f, c & freeze::rotation_y ? 0.f : 1.f,
                           c & freeze::rotation_z ? 0.f : 1.f});
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::rebuild_body(BodyState& b) {
    if (b.in_world) sim.removeRigidBody(b.body.get());
    b.in_world = false;
    const btTransform pose = body_pose(b);
    const btTransform inverse = pose.inverse();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderState* s : b.solids) {
        // A body needs the convex form of each solid, so a shape built for an object of its own is
        // built again.
        if (!s->shape || s->shape_dirty || !s->shape_convex) build_shape(*s, true);
        // A child is placed relative to the body: with no rotation, a body at x = 10 and a
        // collider at x = 12 give a child at x = 2.
        b.compound->addChildShape(inverse * collider_pose(*s), s->shape.get());
        s->version = s->collider->transform().version();
        s->parent = s->collider->transform().parent();
    }
    const ColliderState* only = b.solids.size() == 1 ? b.solids[0] : nullptr;
    // A single solid on the body's own object, without an offset, has the same pose as the body,
    // so its shape can be used without the compound around it.
    b.direct = only && &only->collider->game_object() == &b.rigidbody->game_object() &&
               (!only->uses_center || only->collider->center() == vec3(0));
    btCollisionShape* shape = b.placeholder.get();
    if (b.direct)
        shape = only->shape.get();
    else if (!b.solids.empty())
        shape = b.compound.get();
    b.body->setCollisionShape(shape);
    b.body->setWorldTransform(pose);
    // Bullet takes a kinematic body's velocity from the difference between these two transforms;
    // setting both keeps a rebuild from looking like a sudden movement.
    b.body->setInterpolationWorldTransform(pose);
    // Needs the final shape for the inertia, and comes before addRigidBody(), which reads the mass
    // and the gravity flag.
    apply_props(b);
    sim.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.in_world = true;
    b.rebuild = false;
    b.version = b.rigidbody->transform().version();
}

void PhysicsWorld::Impl::sync_body(BodyState& b) {
    bool rebuild = b.rebuild;
    // A change to one solid's shape rebuilds the whole body, since mass properties and bounds
    // depend on all of them.
    for (ColliderState* s : b.solids) rebuild = rebuild || s->shape_dirty;
    if (rebuild) {
        rebuild_body(b);
        return;
    }
    const Transform& t = b.rigidbody->transform();
    const std::uint64_t v = t.version();
    bool children_moved = false;
    for (ColliderState* s : b.solids) children_moved = children_moved || s->collider->transform().version() != s->version;
    if (v == b.version && !children_moved) return;
    const btTransform pose = body_pose(b);
    if (v != b.version) {
        b.body->setWorldTransform(pose);
        // A dynamic body moved by hand is put there; a kinematic one moves there in the step.
        if (!b.rigidbody->is_kinematic()) {
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate();
        }
    }
    // The solid shares the body's transform here, so the pose set above already covers it and only
    // its version is noted.
    if (children_moved && b.direct) {
        b.solids[0]->version = b.solids[0]->collider->transform().version();
    } else if (children_moved) {
        const btTransform inverse = pose.inverse();
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderState& s = *b.solids[i];
            // Passing false leaves the compound's bounds alone until all children are placed; they
            // are then worked out once below.
            b.compound->updateChildTransform(int(i), inverse * collider_pose(s), false);
            s.version = s.collider->transform().version();
        }
        b.compound->recalculateLocalAabb();
    }
    sim.updateSingleAabb(b.body.get());
    b.version = v;
}

void PhysicsWorld::Impl::sync_own(ColliderState& c) {
    if (!c.object) return;
    const Transform& t = c.collider->transform();
    if (c.shape_dirty) {
        // Taking the object out and adding it again drops the pairs and contacts that Bullet keeps
        // for the old shape.
        sim.removeCollisionObject(c.object.get());
        build_shape(c, false);
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(collider_pose(c));
        sim.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c.version = t.version();
        return;
    }
    const std::uint64_t v = t.version();
    if (v == c.version) return;
    c.object->setWorldTransform(collider_pose(c));
    sim.updateSingleAabb(c.object.get());
    c.version = v;
}

void PhysicsWorld::Impl::sync() {
    const std::uint64_t changes = Transform::change_count();
    // The usual way out when several queries run in a row: no transform has changed and no
    // component has reported anything.
    if (changes == seen_changes && !dirty && !topology_dirty) return;
    dirty = false;
    if (changes != seen_changes) {
        // Re-parenting and rescaling show only as a new version.
        for (auto& cp : colliders) {
            ColliderState& c = *cp;
            const Transform& t = c.collider->transform();
            if (t.version() == c.version) continue;
            if (t.parent() != c.parent) {
                c.parent = t.parent();
                topology_dirty = true;
            }
            if (t.lossy_scale() != c.scale) c.shape_dirty = true;
        }
    }
    // Comes before the two loops because moving a collider to another body marks the bodies for a
    // rebuild and creates or drops the colliders' own objects.
    if (topology_dirty) resolve_topology();
    for (auto& b : bodies) sync_body(*b);
    for (auto& c : colliders)
        if (!c->in_compound) sync_own(*c);
    seen_changes = Transform::change_count();
}

void PhysicsWorld::Impl::write_back() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        // Kinematic bodies take their pose from the transform, not the other way round, and
        // sleeping ones have not moved.
        if (!b.in_world || b.rigidbody->is_kinematic() || !b.body->isActive()) continue;
        const btTransform& w = b.body->getWorldTransform();
        Transform& t = b.rigidbody->transform();
        t.set_position_and_rotation(to_vec3(w.getOrigin()), to_quat(w.getRotation()));
        // Noting the version that this write produced keeps the next sync() from taking it for a
        // move by hand, which would reset the pose and wake the body. The same goes for the solids
        // below.
        b.version = t.version();
        for (ColliderState* s : b.solids) s->version = s->collider->transform().version();
    }
}

// ---- the system -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        if (c->object) impl_->sim.removeCollisionObject(c->object.get());
        // The component may outlive the physics, and a null state_ is what tells it that it is no
        // longer registered.
        c->collider->state_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        if (b->in_world) impl_->sim.removeRigidBody(b->body.get());
        b->rigidbody->state_ = nullptr;
    }
}

vec3 PhysicsWorld::gravity() const { return to_vec3(impl_->sim.getGravity()); }

void PhysicsWorld::set_gravity(vec3 g) {
    impl_->sim.setGravity(to_bt(g));
    // Each body holds its own copy of gravity, which apply_props() sets during a rebuild.
    for (auto& b : impl_->bodies) b->rebuild = true;
    impl_->dirty = true;
}

// Both directions are stored, so the order of the two layers does not matter when asking: for 3
// and 5, row 3 gets the bit of 5 and row 5 the bit of 3.
void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    auto& m = impl_->layer_masks;
    if (collide) {
        m[a & 31] |= layer_bit(b);
        m[b & 31] |= layer_bit(a);
    } else {
        m[a & 31] &= ~layer_bit(b);
        m[b & 31] &= ~layer_bit(a);
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->layers_collide(a, b); }

void PhysicsWorld::sync_transforms() { impl_->sync(); }

// Only records the collider; a second call does nothing. Its shape and place in the simulation are
// made by the next sync(), once the body above it, if any, is known.
void PhysicsWorld::add_collider(Collider& c) {
    if (c.state_) return;
    auto state = std::make_unique<ColliderState>();
    state->collider = &c;
    state->id = impl_->next_id++;
    state->trigger = c.is_trigger();
    c.state_ = state.get();
    impl_->colliders.push_back(std::move(state));
    impl_->topology_dirty = true;
}

void PhysicsWorld::remove_collider(Collider& c) {
    ColliderState* state = c.state_;
    if (!state) return;
    // The state has to leave the simulation while it is still whole, as Bullet holds pointers to
    // it; erasing it from the list below frees it.
    impl_->detach(*state);
    impl_->forget_pairs(state->id);
    c.state_ = nullptr;
    std::erase_if(impl_->colliders, [state](const auto& p) { return p.get() == state; });
}

void PhysicsWorld::collider_changed(Collider& c) {
    ColliderState* state = c.state_;
    if (!state) return;
    state->shape_dirty = true;
    // Turning a trigger on or off can move the collider between its body's shape and an object of
    // its own.
    if (state->trigger != c.is_trigger()) impl_->topology_dirty = true;
    impl_->dirty = true;
}

void PhysicsWorld::add_body(Rigidbody& rb) {
    if (rb.state_) return;
    auto state = std::make_unique<BodyState>();
    state->rigidbody = &rb;
    state->id = impl_->next_id++;
    // Bullet needs a shape from the start and while the real one is being replaced; this small
    // sphere also serves a body that has no solids.
    state->placeholder = std::make_unique<btSphereShape>(0.05f);
    btVector3 inertia(0, 0, 0);
    state->placeholder->calculateLocalInertia(rb.mass(), inertia);
    // No motion state is given, so write_back() reads the pose from the body itself.
    state->body = std::make_unique<btRigidBody>(rb.is_kinematic() ? 0 : rb.mass(), nullptr, state->placeholder.get(), inertia);
    state->body->setUserIndex(body_object);
    state->body->setUserPointer(state.get());
    // The component keeps its velocities while it is not registered, and remove_body() saves them
    // there, so a body switched off and on again carries on moving.
    state->body->setLinearVelocity(to_bt(rb.velocity_));
    state->body->setAngularVelocity(to_bt(rb.angular_velocity_));
    rb.state_ = state.get();
    impl_->bodies.push_back(std::move(state));
    impl_->topology_dirty = true;
}

void PhysicsWorld::remove_body(Rigidbody& rb) {
    BodyState* state = rb.state_;
    if (!state) return;
    rb.velocity_ = to_vec3(state->body->getLinearVelocity());
    rb.angular_velocity_ = to_vec3(state->body->getAngularVelocity());
    for (auto& c : impl_->colliders)
        if (c->body == state) {
            // The body's colliders are let go before it is freed. With the topology marked, the
            // next sync() gives each one to a body further up or makes it static.
            impl_->detach(*c);
            impl_->topology_dirty = true;
        }
    if (state->in_world) impl_->sim.removeRigidBody(state->body.get());
    rb.state_ = nullptr;
    std::erase_if(impl_->bodies, [state](const auto& p) { return p.get() == state; });
}

void PhysicsWorld::body_changed(Rigidbody& rb) {
    if (!rb.state_) return;
    // There is no partial update: the rebuild applies all the properties afresh.
    rb.state_->rebuild = true;
    impl_->dirty = true;
}

void PhysicsWorld::on_fixed_step(float dt) {
    Impl& m = *impl_;
    m.sync();
    // Dynamic bodies are read before the step, as the solver changes their velocity when they hit
    // something.
    for (auto& b : m.bodies) b->step_velocity = b->body->getLinearVelocity();
    // With 0 substeps allowed, Bullet takes exactly one step of length dt and does no
    // interpolation.
    m.sim.stepSimulation(dt, 0, dt);
    for (auto& b : m.bodies)
        if (b->rigidbody->is_kinematic()) b->step_velocity = b->body->getLinearVelocity();
    m.write_back();
    // Only queues the new contacts; on_contacts() delivers them, so no callback can change the
    // simulation in the middle of this.
    m.collect_contacts();
}

}  // namespace fh
