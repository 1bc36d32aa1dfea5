#pragma once
// Internal to the physics: the simulation behind PhysicsWorld. Its work is kept in one source
// per concern: physics_world.cpp (the system, membership, keeping bodies and transforms in
// step), physics_shapes.cpp (collision shapes from collider data), physics_contacts.cpp
// (which pairs touch, and delivering the contacts that began) and physics_queries.cpp (rays
// and overlaps).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace fh {

struct Collision;
class GameObject;

namespace detail {

// The collider a simulation object (and, for a body's compound shape, its child) stands for.
ColliderState* resolve(const btCollisionObject* o, int child);
// The "hit body": the object of the collider's rigid body, else the collider's own object.
GameObject& body_object_of(const ColliderState& c);

}  // namespace detail

struct PhysicsWorld::Impl {
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* config, Impl* i) : btCollisionDispatcher(config), impl(i) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct Contact {
        Ref<Collider> a, b;
        bool trigger;
        vec3 point, normal;  // normal points from b towards a
        vec3 velocity_a, velocity_b;
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld sim{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::array<std::uint32_t, 32> layer_masks;

    std::vector<std::unique_ptr<detail::ColliderState>> colliders;
    std::vector<std::unique_ptr<detail::BodyState>> bodies;
    std::uint32_t next_id = 1;
    bool topology_dirty = false;
    bool dirty = false;
    std::uint64_t seen_changes = ~0ull;

    std::vector<std::uint64_t> touching, touching_next, entered;
    std::vector<Contact> pending, delivering;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        sim.setGravity({0, -9.81f, 0});
        layer_masks.fill(~0u);
    }

    bool layers_collide(int a, int b) const { return (layer_masks[a & 31] & layer_bit(b)) != 0; }

    static detail::BodyState* find_body(const Collider& c);
    static btTransform collider_pose(const detail::ColliderState& c);
    static btTransform body_pose(const detail::BodyState& b);

    // ---- shapes (physics_shapes.cpp) ----
    void build_shape(detail::ColliderState& c, bool convex);
    std::unique_ptr<btCollisionShape> build_mesh(detail::ColliderState& c, const ColliderShape& s, vec3 scale,
                                                 bool convex);
    std::unique_ptr<btCollisionShape> build_terrain(detail::ColliderState& c, const ColliderShape& s, vec3 scale);

    // ---- membership and keeping in step (physics_world.cpp) ----
    void unshape_body(detail::BodyState& b);
    void detach(detail::ColliderState& c);
    void attach(detail::ColliderState& c, detail::BodyState* b);
    void resolve_topology();
    void forget_pairs(std::uint32_t id);
    void apply_props(detail::BodyState& b);
    void rebuild_body(detail::BodyState& b);
    void sync_body(detail::BodyState& b);
    void sync_own(detail::ColliderState& c);
    void sync();
    void write_back();

    // ---- queries (physics_queries.cpp) ----
    std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t layer_mask,
                                   QueryTriggers triggers);

    // ---- contacts (physics_contacts.cpp) ----
    vec3 velocity_of(const detail::ColliderState& c) const {
        return c.body ? detail::to_vec3(c.body->step_velocity) : vec3(0);
    }
    void collect_contacts();
    static void send_trigger(GameObject& to, Collider& other);
    static void send_collision(GameObject& to, const Collision& k);
    static bool live(Collider* c) { return c && c->state_; }
    void deliver(const Contact& k);
};

}  // namespace fh
