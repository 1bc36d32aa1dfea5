// Ray casts and overlap tests against the simulation, as of the transforms right now.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world_impl.h"

namespace fh {

using namespace detail;

namespace {

// Rays longer than this are cut here; the scenes are far smaller.
constexpr float max_ray = 1e6f;

// Both tests concern the single collider: its own trigger flag and its own object's layer, not the
// layer of the body above it.
bool query_accepts(const ColliderState& c, std::uint32_t mask, QueryTriggers triggers) {
    if (c.trigger && triggers == QueryTriggers::Ignore) return false;
    return (mask & layer_bit(c.collider->game_object().layer())) != 0;
}

// A proxy the queries may look into at all.
bool query_proxy(const btBroadphaseProxy* proxy, std::uint32_t mask, QueryTriggers triggers) {
    // A collider with its own simulation object can be judged here. A body may hold solids on
    // several layers, so it is let through if it has any, and addSingleResult() judges the solid
    // that was hit.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == collider_object)
        return query_accepts(*static_cast<const ColliderState*>(o->getUserPointer()), mask, triggers);
    if (o->getUserIndex() == body_object) return !static_cast<const BodyState*>(o->getUserPointer())->solids.empty();
    return false;
}

// One answer of a ray from origin along the unit direction d, cut at reach.
RaycastHit make_hit(const ColliderState& c, btScalar fraction, const btVector3& normal, vec3 origin, vec3 d, float reach) {
    RaycastHit hit;
    hit.collider = c.collider;
    hit.object = &hit.collider->game_object();
    hit.body = &body_object_of(c);
    // The fraction runs from 0 to 1 along the cut ray: 0.25 of a reach of 40 is a distance of 10.
    hit.distance = float(fraction) * reach;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::normalize(to_vec3(normal));
    return hit;
}

// The collider a ray result stands for, and its normal in world space.
ColliderState* ray_collider(const btCollisionWorld::LocalRayResult& r) {
    // For a compound shape Bullet puts the child's index in m_triangleIndex, and resolve() uses it
    // to find the solid. Without shape info, -1 makes resolve() take the body's first solid.
    return resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
}
btVector3 world_normal(const btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
    // Bullet gives some normals in the object's space; only the rotation is applied to those, as a
    // direction has no position.
    return normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

// Keeps the nearest accepted hit. A rejected hit returns the old fraction, so the ray goes on
// through colliders that the mask or the trigger setting excludes.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    QueryTriggers triggers;
    ColliderState* best = nullptr;
    btVector3 normal{0, 1, 0};

    ClosestRay(std::uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_proxy(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        ColliderState* c = ray_collider(r);
        if (!c || !query_accepts(*c, mask, triggers) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        // Lowering the fraction lets Bullet skip whatever lies beyond this hit for the rest of the
        // cast.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = world_normal(r, normal_in_world);
        return r.m_hitFraction;
    }
};

// Collects one hit for each collider. It leaves m_closestHitFraction at its starting value, so the
// cast is not cut short at the first hit and covers the whole ray.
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
        ColliderState* c = ray_collider(r);
        if (!c || !query_accepts(*c, mask, triggers)) return m_closestHitFraction;
        const btVector3 n = world_normal(r, normal_in_world);
        // One hit a collider: a mesh may be crossed more than once.
        for (Hit& h : hits)
            if (h.collider == c) {
                // Hits arrive in no fixed order, so the nearer crossing replaces the farther one:
                // 0.6 followed by 0.4 leaves 0.4.
                if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({c, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Gathers the colliders that touch a probe object. The results go straight into the caller's
// vector, which must outlive the callback.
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
        // A positive distance means a gap. Bullet also reports points that are merely close, so
        // anything more than 0.0001 apart does not count as an overlap.
        if (cp.getDistance() > btScalar(1e-4)) return 0;
        // Bullet may pass the probe as either side of the pair, and the child index has to come
        // from the same side as the other object.
        const bool first_is_probe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = first_is_probe ? w1 : w0;
        ColliderState* c = resolve(other->getCollisionObject(), first_is_probe ? index1 : index0);
        if (!c || !query_accepts(*c, mask, triggers)) return 0;
        // One collider can yield several contact points, but is listed once.
        if (std::find(out.begin(), out.end(), c->collider) == out.end()) out.push_back(c->collider);
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float max_distance,
                                                std::uint32_t layer_mask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that a NaN length or distance ends here too, as does a
    // zero direction, before the division below.
    if (!(len > 1e-12f) || !(max_distance > 0)) return std::nullopt;
    // Brings the simulation up to date with the transforms first, so a query sees objects moved
    // since the last step.
    impl_->sync();
    const vec3 d = direction / len;
    // An infinite distance becomes max_ray here, which keeps the ray's end point finite.
    // make_hit() needs this same reach to turn a fraction back into a distance.
    const float reach = std::min(max_distance, max_ray);
    ClosestRay cb(layer_mask, triggers);
    impl_->sim.rayTest(to_bt(origin), to_bt(origin + d * reach), cb);
    if (!cb.best) return std::nullopt;
    return make_hit(*cb.best, cb.m_closestHitFraction, cb.normal, origin, d, reach);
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
    for (const AllRay::Hit& h : cb.hits) out.push_back(make_hit(*h.collider, h.fraction, h.normal, origin, d, reach));
    // The cast reports hits in the order it meets the objects' bounds, not by distance, so they
    // are sorted nearest first.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> PhysicsWorld::overlap_box(vec3 center, vec3 half_extents, quat rotation,
                                                 std::uint32_t layer_mask, QueryTriggers triggers) {
    // Negative extents count as positive, and each is at least 0.0001, so a flat box still has
    // some thickness.
    btBoxShape box(to_bt(glm::max(glm::abs(half_extents), vec3(1e-4f))));
    return impl_->overlap(box, btTransform(to_bt(glm::normalize(rotation)), to_bt(center)), layer_mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(vec3 center, float radius, std::uint32_t layer_mask,
                                                    QueryTriggers triggers) {
    btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
    return impl_->overlap(sphere, btTransform(btQuaternion::getIdentity(), to_bt(center)), layer_mask, triggers);
}

std::vector<Collider*> PhysicsWorld::Impl::overlap(btCollisionShape& shape, const btTransform& pose,
                                                   std::uint32_t layer_mask, QueryTriggers triggers) {
    // Runs before the probe is tested, as colliders waiting to be attached have no simulation
    // object until then.
    sync();
    std::vector<Collider*> out;
    // The probe is never added to the simulation; contactTest() only needs it for the length of
    // the call, so it and the shape can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Overlap cb(&probe, layer_mask, triggers, out);
    sim.contactTest(&probe, cb);
    return out;
}

}  // namespace fh
