#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace fh {

using namespace detail;

namespace {

// Rays longer than this are cut here; the scenes are far smaller.
constexpr float max_ray = 1e6f;
// A pair begins to touch when one of its contact points is this close. It then keeps touching
// for as long as the simulation keeps any point for it, so resting bodies that jitter a little
// do not report again.
constexpr btScalar touch_distance = 0.005f;

// How one simulation object takes part in a pair.
struct Party {
    bool ours = false;
    const void* owner = nullptr;  // the body it belongs to, else its collider
    const GameObject* object = nullptr;
    bool trigger = false;
    bool moving = false;  // the solid part of a dynamic body
    bool empty = false;   // a body without a solid collider
    int layer = 0;
};

Party party_of(const btCollisionObject* o) {
    Party p;
    if (!o) return p;
    if (o->getUserIndex() == collider_object) {
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        p.ours = true;
        p.owner = c->body ? static_cast<const void*>(c->body) : static_cast<const void*>(c);
        p.object = &c->collider->game_object();
        p.trigger = c->trigger;
        p.layer = p.object->layer();
    } else if (o->getUserIndex() == body_object) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        p.ours = true;
        p.owner = b;
        p.object = &b->rigidbody->game_object();
        p.moving = !b->rigidbody->is_kinematic();
        p.empty = b->solids.empty();
        p.layer = p.object->layer();
    }
    return p;
}

// Which pairs are worth looking at: parts of one body never touch each other, and two things
// that cannot move and are not triggers have nothing to report.
bool may_touch(const Party& a, const Party& b) {
    if (!a.ours || !b.ours) return true;
    if (a.owner == b.owner || a.object == b.object || a.empty || b.empty) return false;
    if (a.trigger || b.trigger) return true;
    return a.moving || b.moving;
}

ColliderState* resolve(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == collider_object) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != body_object) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(b->solids.size())) child = 0;
    return b->solids[static_cast<std::size_t>(child)];
}

bool query_accepts(const ColliderState& c, std::uint32_t mask, QueryTriggers triggers) {
    if (c.trigger && triggers == QueryTriggers::Ignore) return false;
    return (mask & layer_bit(c.collider->game_object().layer())) != 0;
}

// A proxy the queries may look into at all.
bool query_proxy(const btBroadphaseProxy* proxy, std::uint32_t mask, QueryTriggers triggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == collider_object)
        return query_accepts(*static_cast<const ColliderState*>(o->getUserPointer()), mask, triggers);
    if (o->getUserIndex() == body_object) return !static_cast<const BodyState*>(o->getUserPointer())->solids.empty();
    return false;
}

GameObject& body_object_of(const ColliderState& c) {
    return c.body ? c.body->rigidbody->game_object() : c.collider->game_object();
}

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// Drag as a fraction of velocity lost per second, matched at the fixed step to a drag that
// takes v·drag·dt off the velocity every step.
btScalar damping_for(float drag) {
    if (drag <= 0) return 0;
    const double per_second = 1.0 - std::pow(1.0 + 0.02 * drag, -50.0);
    return static_cast<btScalar>(std::clamp(per_second, 0.0, 1.0));
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    QueryTriggers triggers;
    ColliderState* best = nullptr;
    btVector3 normal{0, 1, 0};

    ClosestRay(std::uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_proxy(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = resolve(r.m_collisionObject, child);
        if (!c || !query_accepts(*c, mask, triggers) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllRay : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderState* collider;
        btScalar fraction;
        btVector3 normal;
    };
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<Hit> hits;

    AllRay(std::uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_proxy(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = resolve(r.m_collisionObject, child);
        if (!c || !query_accepts(*c, mask, triggers)) return m_closestHitFraction;
        const btVector3 n = normal_in_world
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // One hit a collider: a mesh may be crossed more than once.
        for (Hit& h : hits)
            if (h.collider == c) {
                if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({c, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct Overlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<Collider*>& out;

    Overlap(const btCollisionObject* p, std::uint32_t m, QueryTriggers t, std::vector<Collider*>& o)
        : probe(p), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_proxy(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > btScalar(1e-4)) return 0;
        const bool first_is_probe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = first_is_probe ? w1 : w0;
        ColliderState* c = resolve(other->getCollisionObject(), first_is_probe ? index1 : index0);
        if (!c || !query_accepts(*c, mask, triggers)) return 0;
        if (std::find(out.begin(), out.end(), c->collider) == out.end()) out.push_back(c->collider);
        return 0;
    }
};

}  // namespace

// ---- the simulation ---------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* config, Impl* i) : btCollisionDispatcher(config), impl(i) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            const Party pa = party_of(a), pb = party_of(b);
            if (!may_touch(pa, pb)) return false;
            if (pa.ours && pb.ours && !impl->layers_collide(pa.layer, pb.layer)) return false;
            return btCollisionDispatcher::needsCollision(a, b);
        }
    };
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return may_touch(party_of(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                             party_of(static_cast<const btCollisionObject*>(p1->m_clientObject)));
        }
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

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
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

    static BodyState* find_body(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->game_object().get_component<Rigidbody>(); rb && rb->state_) return rb->state_;
        return nullptr;
    }

    static btTransform collider_pose(const ColliderState& c) {
        const Transform& t = c.collider->transform();
        const vec3 origin = c.uses_center ? t.transform_point(c.collider->center()) : t.position();
        return btTransform(to_bt(t.rotation()), to_bt(origin)) * c.shape_offset;
    }

    static btTransform body_pose(const BodyState& b) {
        const Transform& t = b.rigidbody->transform();
        return btTransform(to_bt(t.rotation()), to_bt(t.position()));
    }

    // ---- shapes ----

    void build_shape(ColliderState& c, bool convex) {
        const Collider& collider = *c.collider;
        const ColliderShape s = collider.shape();
        const vec3 scale = collider.transform().lossy_scale();
        const vec3 as = glm::abs(scale);
        c.scale = scale;
        c.shape_convex = convex;
        c.shape_offset = btTransform::getIdentity();
        c.uses_center = s.kind != ColliderShape::Kind::Mesh && s.kind != ColliderShape::Kind::Terrain;
        c.mesh.reset();
        std::unique_ptr<btCollisionShape> shape;
        auto positive = [](float v) { return std::max(v, 1e-4f); };
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const vec3 h = glm::abs(s.size) * as * 0.5f;
                shape = std::make_unique<btBoxShape>(btVector3(positive(h.x), positive(h.y), positive(h.z)));
                break;
            }
            case ColliderShape::Kind::Sphere:
                shape = std::make_unique<btSphereShape>(positive(std::abs(s.radius) * std::max({as.x, as.y, as.z})));
                break;
            case ColliderShape::Kind::Capsule: {
                const int a = std::clamp(s.axis, 0, 2);
                const float side = std::max(as[(a + 1) % 3], as[(a + 2) % 3]);
                const float r = positive(std::abs(s.radius) * side);
                const float h = std::max(std::abs(s.height) * as[a] - 2 * r, 0.f);
                if (a == 0)
                    shape = std::make_unique<btCapsuleShapeX>(r, h);
                else if (a == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(r, h);
                else
                    shape = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case ColliderShape::Kind::Mesh: shape = build_mesh(c, s, scale, convex || s.convex); break;
            case ColliderShape::Kind::Terrain: shape = build_terrain(c, s, as); break;
        }
        c.shape = std::move(shape);
        c.shape_dirty = false;
    }

    std::unique_ptr<btCollisionShape> build_mesh(ColliderState& c, const ColliderShape& s, vec3 scale, bool convex) {
        const std::vector<vec3>& v = *s.vertices;
        const std::vector<int>& tri = *s.triangles;
        c.vertex_data.clear();
        c.index_data.clear();
        const int n = static_cast<int>(v.size());
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3)
            if (tri[i] >= 0 && tri[i] < n && tri[i + 1] >= 0 && tri[i + 1] < n && tri[i + 2] >= 0 && tri[i + 2] < n)
                c.index_data.insert(c.index_data.end(), {tri[i], tri[i + 1], tri[i + 2]});
        if (c.index_data.empty()) {
            log_line("MeshCollider on " + c.collider->game_object().path() + " has no valid triangles");
            return std::make_unique<btBoxShape>(btVector3(1e-4f, 1e-4f, 1e-4f));
        }
        if (convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const vec3& p : v) hull->addPoint(to_bt(p * scale), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
        c.vertex_data.reserve(v.size() * 3);
        for (const vec3& p : v) c.vertex_data.insert(c.vertex_data.end(), {p.x * scale.x, p.y * scale.y, p.z * scale.z});
        c.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.index_data.size() / 3), c.index_data.data(), 3 * int(sizeof(int)), n,
            c.vertex_data.data(), 3 * int(sizeof(float)));
        return std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
    }

    std::unique_ptr<btCollisionShape> build_terrain(ColliderState& c, const ColliderShape& s, vec3 scale) {
        int res = s.resolution;
        const std::size_t count = s.heights->size();
        if (res < 2) {
            log_line("TerrainCollider on " + c.collider->game_object().path() + ": resolution " +
                     std::to_string(res) + " is too small, read as 2");
            res = 2;
        }
        const std::size_t want = std::size_t(res) * std::size_t(res);
        if (count != want && count != 0)
            log_line("TerrainCollider on " + c.collider->game_object().path() + ": " + std::to_string(count) +
                     " heights for resolution " + std::to_string(res) + ", read as flat");
        c.height_data.assign(want, 0.f);
        const float height = s.size.y * scale.y;
        if (count == want)
            for (std::size_t i = 0; i < want; ++i) c.height_data[i] = (*s.heights)[i] * height;
        const auto [lo, hi] = std::minmax_element(c.height_data.begin(), c.height_data.end());
        const float min_h = *lo, max_h = std::max(*hi, *lo + 1e-3f);
        auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, c.height_data.data(), min_h, max_h, 1, false);
        const float sx = s.size.x * scale.x, sz = s.size.z * scale.z;
        shape->setLocalScaling({sx / float(res - 1), 1, sz / float(res - 1)});
        // The height field is centred on its bounds; the terrain's corner is its object's origin.
        c.shape_offset.setOrigin({sx * 0.5f, (min_h + max_h) * 0.5f, sz * 0.5f});
        return shape;
    }

    // ---- membership ----

    void unshape_body(BodyState& b) {
        if (b.in_world) sim.removeRigidBody(b.body.get());
        b.in_world = false;
        b.body->setCollisionShape(b.placeholder.get());
        b.rebuild = true;
    }

    void detach(ColliderState& c) {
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

    void attach(ColliderState& c, BodyState* b) {
        c.body = b;
        c.trigger = c.collider->is_trigger();
        const bool terrain = c.collider->shape().kind == ColliderShape::Kind::Terrain;
        c.in_compound = b && !c.trigger && !terrain;
        c.version = ~0ull;
        if (c.in_compound) {
            b->solids.push_back(&c);
            unshape_body(*b);
            return;
        }
        if (!c.shape || c.shape_dirty || c.shape_convex) build_shape(c, false);
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(collider_object);
        c.object->setUserPointer(&c);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(collider_pose(c));
        sim.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c.version = c.collider->transform().version();
        c.parent = c.collider->transform().parent();
    }

    void resolve_topology() {
        topology_dirty = false;
        for (auto& cp : colliders) {
            ColliderState& c = *cp;
            BodyState* want = find_body(*c.collider);
            const bool trigger = c.collider->is_trigger();
            const bool terrain = c.collider->shape().kind == ColliderShape::Kind::Terrain;
            const bool compound = want && !trigger && !terrain;
            if (want == c.body && trigger == c.trigger && compound == c.in_compound && (compound || c.object)) continue;
            detach(c);
            attach(c, want);
        }
    }

    void forget_pairs(std::uint32_t id) {
        std::erase_if(touching, [id](std::uint64_t k) { return std::uint32_t(k >> 32) == id || std::uint32_t(k) == id; });
    }

    // ---- bodies ----

    void apply_props(BodyState& b) {
        const Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const bool kinematic = rb.is_kinematic();
        const btScalar mass = kinematic ? 0 : std::max(rb.mass(), 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setCollisionFlags(flags);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(flags);
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        if (rb.use_gravity())
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.use_gravity() ? sim.getGravity() : btVector3(0, 0, 0));
        body.setDamping(damping_for(rb.drag()), damping_for(rb.angular_drag()));
        const int c = rb.constraints();
        body.setLinearFactor({c & freeze::position_x ? 0.f : 1.f, c & freeze::position_y ? 0.f : 1.f,
                              c & freeze::position_z ? 0.f : 1.f});
        body.setAngularFactor({c & freeze::rotation_x ? 0.f : 1.f, c & freeze::rotation_y ? 0.f : 1.f,
                               c & freeze::rotation_z ? 0.f : 1.f});
        body.updateInertiaTensor();
    }

    void rebuild_body(BodyState& b) {
        if (b.in_world) sim.removeRigidBody(b.body.get());
        b.in_world = false;
        const btTransform pose = body_pose(b);
        const btTransform inverse = pose.inverse();
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderState* s : b.solids) {
            if (!s->shape || s->shape_dirty || !s->shape_convex) build_shape(*s, true);
            b.compound->addChildShape(inverse * collider_pose(*s), s->shape.get());
            s->version = s->collider->transform().version();
            s->parent = s->collider->transform().parent();
        }
        const ColliderState* only = b.solids.size() == 1 ? b.solids[0] : nullptr;
        b.direct = only && &only->collider->game_object() == &b.rigidbody->game_object() &&
                   (!only->uses_center || only->collider->center() == vec3(0));
        btCollisionShape* shape = b.placeholder.get();
        if (b.direct)
            shape = only->shape.get();
        else if (!b.solids.empty())
            shape = b.compound.get();
        b.body->setCollisionShape(shape);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        apply_props(b);
        sim.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.in_world = true;
        b.rebuild = false;
        b.version = b.rigidbody->transform().version();
    }

    void sync_body(BodyState& b) {
        bool rebuild = b.rebuild;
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
        if (children_moved && b.direct) {
            b.solids[0]->version = b.solids[0]->collider->transform().version();
        } else if (children_moved) {
            const btTransform inverse = pose.inverse();
            for (std::size_t i = 0; i < b.solids.size(); ++i) {
                ColliderState& s = *b.solids[i];
                b.compound->updateChildTransform(int(i), inverse * collider_pose(s), false);
                s.version = s.collider->transform().version();
            }
            b.compound->recalculateLocalAabb();
        }
        sim.updateSingleAabb(b.body.get());
        b.version = v;
    }

    void sync_own(ColliderState& c) {
        if (!c.object) return;
        const Transform& t = c.collider->transform();
        if (c.shape_dirty) {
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

    void sync() {
        const std::uint64_t changes = Transform::change_count();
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
        if (topology_dirty) resolve_topology();
        for (auto& b : bodies) sync_body(*b);
        for (auto& c : colliders)
            if (!c->in_compound) sync_own(*c);
        seen_changes = Transform::change_count();
    }

    void write_back() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            if (!b.in_world || b.rigidbody->is_kinematic() || !b.body->isActive()) continue;
            const btTransform& w = b.body->getWorldTransform();
            Transform& t = b.rigidbody->transform();
            t.set_position_and_rotation(to_vec3(w.getOrigin()), to_quat(w.getRotation()));
            b.version = t.version();
            for (ColliderState* s : b.solids) s->version = s->collider->transform().version();
        }
    }

    vec3 velocity_of(const ColliderState& c) const { return c.body ? to_vec3(c.body->step_velocity) : vec3(0); }

    void collect_contacts() {
        touching_next.clear();
        entered.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                ColliderState* a = resolve(m->getBody0(), p.m_index0);
                ColliderState* b = resolve(m->getBody1(), p.m_index1);
                if (!a || !b || a == b) continue;
                const std::uint64_t key = pair_key(a->id, b->id);
                const bool was = std::binary_search(touching.begin(), touching.end(), key);
                if (!was && p.getDistance() > touch_distance) continue;
                touching_next.push_back(key);
                if (was || std::find(entered.begin(), entered.end(), key) != entered.end()) continue;
                entered.push_back(key);
                pending.push_back({Ref<Collider>(a->collider), Ref<Collider>(b->collider), a->trigger || b->trigger,
                                   to_vec3(p.getPositionWorldOnB()), to_vec3(p.m_normalWorldOnB), velocity_of(*a),
                                   velocity_of(*b)});
            }
        }
        std::sort(touching_next.begin(), touching_next.end());
        touching_next.erase(std::unique(touching_next.begin(), touching_next.end()), touching_next.end());
        touching.swap(touching_next);
    }

    // Contact callbacks go to every component of the object, enabled or not, as long as the
    // object is active; a component that must not react checks its own state.
    static void send_trigger(GameObject& to, Collider& other) {
        if (!to.active_in_hierarchy()) return;
        const auto& list = to.components();
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i)
            if (auto f = list[i]->type().hooks().on_trigger_enter) f(list[i], other);
    }
    static void send_collision(GameObject& to, const Collision& k) {
        if (!to.active_in_hierarchy()) return;
        const auto& list = to.components();
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i)
            if (auto f = list[i]->type().hooks().on_collision_enter) f(list[i], k);
    }

    static bool live(Collider* c) { return c && c->state_; }

    // A contact goes to the collider's own object and then up through its parents to the
    // root, each object once: the body's object is one of them, and so is the root of the
    // thing it belongs to (a creature's damage component hears its falling body land).
    template <class Send>
    static void to_owners(Collider& self, Send send) {
        // Destruction waits for the end of the frame, so the chain stays valid while it is walked.
        for (GameObject* o = &self.game_object(); o;) {
            const Transform* up = o->transform().parent();
            send(*o);
            o = up ? &up->game_object() : nullptr;
        }
    }

    void deliver(const Contact& k) {
        Collider* a = k.a.get();
        Collider* b = k.b.get();
        if (!live(a) || !live(b)) return;
        if (k.trigger) {
            to_owners(*a, [&](GameObject& o) { send_trigger(o, *b); });
            if (live(a) && live(b)) to_owners(*b, [&](GameObject& o) { send_trigger(o, *a); });
            return;
        }
        const Collision for_a{b, &b->game_object(), &body_object_of(*b->state_), k.point, k.normal, k.velocity_b - k.velocity_a};
        const Collision for_b{a, &a->game_object(), &body_object_of(*a->state_), k.point, -k.normal, k.velocity_a - k.velocity_b};
        to_owners(*a, [&](GameObject& o) { send_collision(o, for_a); });
        if (live(a) && live(b)) to_owners(*b, [&](GameObject& o) { send_collision(o, for_b); });
    }
};

// ---- the system -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        if (c->object) impl_->sim.removeCollisionObject(c->object.get());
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
    for (auto& b : impl_->bodies) b->rebuild = true;
    impl_->dirty = true;
}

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
    impl_->detach(*state);
    impl_->forget_pairs(state->id);
    c.state_ = nullptr;
    std::erase_if(impl_->colliders, [state](const auto& p) { return p.get() == state; });
}

void PhysicsWorld::collider_changed(Collider& c) {
    ColliderState* state = c.state_;
    if (!state) return;
    state->shape_dirty = true;
    if (state->trigger != c.is_trigger()) impl_->topology_dirty = true;
    impl_->dirty = true;
}

void PhysicsWorld::add_body(Rigidbody& rb) {
    if (rb.state_) return;
    auto state = std::make_unique<BodyState>();
    state->rigidbody = &rb;
    state->id = impl_->next_id++;
    state->placeholder = std::make_unique<btSphereShape>(0.05f);
    btVector3 inertia(0, 0, 0);
    state->placeholder->calculateLocalInertia(rb.mass(), inertia);
    state->body = std::make_unique<btRigidBody>(rb.is_kinematic() ? 0 : rb.mass(), nullptr, state->placeholder.get(), inertia);
    state->body->setUserIndex(body_object);
    state->body->setUserPointer(state.get());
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
            impl_->detach(*c);
            impl_->topology_dirty = true;
        }
    if (state->in_world) impl_->sim.removeRigidBody(state->body.get());
    rb.state_ = nullptr;
    std::erase_if(impl_->bodies, [state](const auto& p) { return p.get() == state; });
}

void PhysicsWorld::body_changed(Rigidbody& rb) {
    if (!rb.state_) return;
    rb.state_->rebuild = true;
    impl_->dirty = true;
}

void PhysicsWorld::on_fixed_step(float dt) {
    Impl& m = *impl_;
    m.sync();
    for (auto& b : m.bodies) b->step_velocity = b->body->getLinearVelocity();
    m.sim.stepSimulation(dt, 0, dt);
    for (auto& b : m.bodies)
        if (b->rigidbody->is_kinematic()) b->step_velocity = b->body->getLinearVelocity();
    m.write_back();
    m.collect_contacts();
}

void PhysicsWorld::on_contacts() {
    Impl& m = *impl_;
    if (m.pending.empty()) return;
    m.delivering.swap(m.pending);
    for (const Impl::Contact& k : m.delivering) m.deliver(k);
    m.delivering.clear();
}

// ---- queries ----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float max_distance,
                                                std::uint32_t layer_mask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(max_distance > 0)) return std::nullopt;
    impl_->sync();
    const vec3 d = direction / len;
    const float reach = std::min(max_distance, max_ray);
    ClosestRay cb(layer_mask, triggers);
    impl_->sim.rayTest(to_bt(origin), to_bt(origin + d * reach), cb);
    if (!cb.best) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.best->collider;
    hit.object = &hit.collider->game_object();
    hit.body = &body_object_of(*cb.best);
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::normalize(to_vec3(cb.normal));
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(vec3 origin, vec3 direction, float max_distance,
                                                  std::uint32_t layer_mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(max_distance > 0)) return out;
    impl_->sync();
    const vec3 d = direction / len;
    const float reach = std::min(max_distance, max_ray);
    AllRay cb(layer_mask, triggers);
    impl_->sim.rayTest(to_bt(origin), to_bt(origin + d * reach), cb);
    for (const AllRay::Hit& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.collider->collider;
        hit.object = &hit.collider->game_object();
        hit.body = &body_object_of(*h.collider);
        hit.distance = float(h.fraction) * reach;
        hit.point = origin + d * hit.distance;
        hit.normal = glm::normalize(to_vec3(h.normal));
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> PhysicsWorld::overlap_box(vec3 center, vec3 half_extents, quat rotation,
                                                 std::uint32_t layer_mask, QueryTriggers triggers) {
    impl_->sync();
    std::vector<Collider*> out;
    const vec3 h = glm::max(glm::abs(half_extents), vec3(1e-4f));
    btBoxShape box(to_bt(h));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(to_bt(glm::normalize(rotation)), to_bt(center)));
    Overlap cb(&probe, layer_mask, triggers, out);
    impl_->sim.contactTest(&probe, cb);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(vec3 center, float radius, std::uint32_t layer_mask,
                                                    QueryTriggers triggers) {
    impl_->sync();
    std::vector<Collider*> out;
    btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    Overlap cb(&probe, layer_mask, triggers, out);
    impl_->sim.contactTest(&probe, cb);
    return out;
}

}  // namespace fh
