// Ray casts and overlap tests against the simulation, as of the transforms right now.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

// Rays are answered here, not by the simulation's own ray test. That one meets convex shapes
// by an iterative search that stops once it is within 0.01 of the surface, worked in single
// precision over the whole length of the ray: at a reach of thousands its rounding outgrows
// that tolerance, and a ray that passes a head sphere by a tenth of a unit comes back as a hit
// hundreds of units along. Here the broadphase still picks the candidates; each shape is then
// met exactly, in double precision: spheres, capsules and boxes in closed form, hulls by their
// face planes, meshes and terrains triangle by triangle along their own trees.
//
// A ray that starts inside a solid (a sphere, capsule, box or hull) does not hit it; meshes and
// terrains are surfaces, hit from either side.

using dvec3 = glm::dvec3;

dvec3 to_dvec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A ray from o along the unit direction d, as far as reach.
struct Ray {
    dvec3 o, d;
    double reach;
};

// Where a ray first meets a shape: the distance along it and the surface normal, facing the ray.
struct Crossing {
    double t;
    dvec3 normal;
};

// A pose of rotation and translation only (scale is built into the shapes), in double.
struct Pose {
    dvec3 row[3];
    dvec3 origin;
    explicit Pose(const btTransform& t) : origin(to_dvec3(t.getOrigin())) {
        for (int i = 0; i < 3; ++i) row[i] = to_dvec3(t.getBasis().getRow(i));
    }
    Ray to_local(const Ray& r) const {
        const dvec3 p = r.o - origin;
        Ray l{dvec3(0), dvec3(0), r.reach};
        for (int i = 0; i < 3; ++i) {
            l.o += row[i] * p[i];
            l.d += row[i] * r.d[i];
        }
        return l;
    }
    dvec3 to_world_direction(dvec3 v) const { return {glm::dot(row[0], v), glm::dot(row[1], v), glm::dot(row[2], v)}; }
};

std::optional<Crossing> cross_sphere(const Ray& r, dvec3 centre, double radius) {
    const dvec3 m = r.o - centre;
    const double b = glm::dot(m, r.d);
    if (glm::dot(m, m) <= radius * radius || b >= 0) return std::nullopt;
    // From the ray's nearest approach, which keeps its precision far from the sphere.
    const dvec3 near = m - r.d * b;
    const double half_chord2 = radius * radius - glm::dot(near, near);
    if (half_chord2 < 0) return std::nullopt;
    const double t = -b - std::sqrt(half_chord2);
    if (t > r.reach) return std::nullopt;
    return Crossing{t, (m + r.d * t) / radius};
}

// Round ends at -half and +half along the axis, joined by the side.
std::optional<Crossing> cross_capsule(const Ray& r, int axis, double radius, double half) {
    const double along_o = std::clamp(r.o[axis], -half, half);
    dvec3 spine(0);
    spine[axis] = along_o;
    if (glm::length(r.o - spine) <= radius) return std::nullopt;
    std::optional<Crossing> best;
    for (double end : {-half, half}) {
        dvec3 c(0);
        c[axis] = end;
        auto x = cross_sphere(r, c, radius);
        if (x && (!best || x->t < best->t)) best = x;
    }
    dvec3 op = r.o, dp = r.d;
    op[axis] = 0;
    dp[axis] = 0;
    const double a = glm::dot(dp, dp);
    if (a > 1e-18) {
        const double b = glm::dot(op, dp) / a;
        const dvec3 near = op - dp * b;
        const double half_chord2 = (radius * radius - glm::dot(near, near)) / a;
        if (b < 0 && half_chord2 >= 0) {
            const double t = -b - std::sqrt(half_chord2);
            const double at = r.o[axis] + r.d[axis] * t;
            if (t >= 0 && t <= r.reach && at >= -half && at <= half && (!best || t < best->t))
                best = Crossing{t, (op + dp * t) / radius};
        }
    }
    return best;
}

std::optional<Crossing> cross_box(const Ray& r, dvec3 half) {
    double enter = -std::numeric_limits<double>::infinity(), leave = r.reach;
    dvec3 normal(0);
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(r.o[i]) > half[i]) inside = false;
        if (r.d[i] == 0) {
            if (std::abs(r.o[i]) > half[i]) return std::nullopt;
            continue;
        }
        double near = (-half[i] - r.o[i]) / r.d[i], far = (half[i] - r.o[i]) / r.d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            normal = dvec3(0);
            normal[i] = r.d[i] > 0 ? -1 : 1;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (inside || enter < 0) return std::nullopt;
    return Crossing{enter, normal};
}

std::optional<Crossing> cross_hull(const Ray& r, const std::vector<glm::dvec4>& planes) {
    double enter = -std::numeric_limits<double>::infinity(), leave = r.reach;
    dvec3 normal(0);
    bool inside = true;
    for (const glm::dvec4& p : planes) {
        const dvec3 n(p);
        const double above = glm::dot(n, r.o) - p.w, towards = glm::dot(n, r.d);
        if (above > 0) inside = false;
        if (towards == 0) {
            if (above > 0) return std::nullopt;
            continue;
        }
        const double t = -above / towards;
        if (towards < 0 && t > enter) {
            enter = t;
            normal = n;
        } else if (towards > 0) {
            leave = std::min(leave, t);
        }
        // A flat hull has its two faces at one place: they meet within rounding.
        if (enter > leave + 1e-9 * (1 + std::abs(leave))) return std::nullopt;
    }
    if (inside || enter < 0 || enter > r.reach) return std::nullopt;
    return Crossing{enter, normal};
}

// Triangles handed over by a mesh's or terrain's own walk along the ray; the nearest counts.
struct TriangleRay : btTriangleCallback {
    Ray ray;
    std::optional<Crossing> best;
    explicit TriangleRay(const Ray& r) : ray(r) {}

    void processTriangle(btVector3* v, int, int) override {
        const dvec3 a = to_dvec3(v[0]), e1 = to_dvec3(v[1]) - a, e2 = to_dvec3(v[2]) - a;
        const dvec3 p = glm::cross(ray.d, e2);
        const double det = glm::dot(e1, p);
        if (std::abs(det) <= 1e-12 * glm::length(e1) * glm::length(e2)) return;
        // Points on a shared edge belong to both triangles.
        constexpr double edge = 1e-9;
        const dvec3 s = ray.o - a;
        const double u = glm::dot(s, p) / det;
        if (u < -edge || u > 1 + edge) return;
        const dvec3 q = glm::cross(s, e1);
        const double v2 = glm::dot(ray.d, q) / det;
        if (v2 < -edge || u + v2 > 1 + edge) return;
        const double t = glm::dot(e2, q) / det;
        if (t < 0 || t > ray.reach || (best && t >= best->t)) return;
        dvec3 n = glm::normalize(glm::cross(e1, e2));
        if (glm::dot(n, ray.d) > 0) n = -n;
        best = Crossing{t, n};
    }
};

std::optional<Crossing> cross_surface(const Ray& r, const btCollisionShape& shape) {
    TriangleRay triangles(r);
    const btVector3 from(btScalar(r.o.x), btScalar(r.o.y), btScalar(r.o.z));
    const dvec3 end = r.o + r.d * r.reach;
    const btVector3 to(btScalar(end.x), btScalar(end.y), btScalar(end.z));
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(shape)).performRaycast(&triangles, from, to);
    else
        static_cast<const btHeightfieldTerrainShape&>(shape).performRaycast(&triangles, from, to);
    return triangles.best;
}

// The ray against one collider's shape at its pose in the world.
std::optional<Crossing> cross(const Ray& world_ray, const ColliderState& c, const btCollisionShape& shape,
                              const btTransform& pose) {
    const Pose at(pose);
    const Ray r = at.to_local(world_ray);
    std::optional<Crossing> x;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            x = cross_sphere(r, dvec3(0), static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            x = cross_capsule(r, capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight());
            break;
        }
        case BOX_SHAPE_PROXYTYPE:
            x = cross_box(r, to_dvec3(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
            break;
        case CONVEX_HULL_SHAPE_PROXYTYPE: x = cross_hull(r, c.hull_planes); break;
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
        case TERRAIN_SHAPE_PROXYTYPE: x = cross_surface(r, shape); break;
        default: break;
    }
    if (x) x->normal = at.to_world_direction(x->normal);
    return x;
}

// Calls found(collider, crossing) once for every collider on the ray that the query accepts,
// with its nearest crossing.
template <class Found>
void cast(btBroadphaseInterface& broadphase, const Ray& ray, std::uint32_t mask, QueryTriggers triggers, Found&& found) {
    struct Candidates : btBroadphaseRayCallback {
        std::uint32_t mask;
        QueryTriggers triggers;
        std::vector<const btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            if (query_proxy(proxy, mask, triggers)) objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    candidates.mask = mask;
    candidates.triggers = triggers;
    for (int i = 0; i < 3; ++i) {
        candidates.m_rayDirectionInverse[i] = ray.d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0 / ray.d[i]);
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = btScalar(ray.reach);
    const dvec3 end = ray.o + ray.d * ray.reach;
    broadphase.rayTest(btVector3(btScalar(ray.o.x), btScalar(ray.o.y), btScalar(ray.o.z)),
                       btVector3(btScalar(end.x), btScalar(end.y), btScalar(end.z)), candidates);

    for (const btCollisionObject* o : candidates.objects) {
        if (o->getUserIndex() == collider_object) {
            const auto& c = *static_cast<const ColliderState*>(o->getUserPointer());
            if (auto x = cross(ray, c, *o->getCollisionShape(), o->getWorldTransform())) found(c, *x);
            continue;
        }
        const auto& b = *static_cast<const BodyState*>(o->getUserPointer());
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            const ColliderState& c = *b.solids[i];
            if (!query_accepts(c, mask, triggers)) continue;
            const bool whole = b.direct || !b.compound;
            const btTransform pose = whole ? o->getWorldTransform() : o->getWorldTransform() * b.compound->getChildTransform(int(i));
            if (auto x = cross(ray, c, whole ? *o->getCollisionShape() : *b.compound->getChildShape(int(i)), pose)) found(c, *x);
        }
    }
}

RaycastHit make_hit(const ColliderState& c, const Ray& ray, const Crossing& x) {
    RaycastHit hit;
    hit.collider = c.collider;
    hit.object = &hit.collider->game_object();
    hit.body = &body_object_of(c);
    hit.distance = float(x.t);
    hit.point = vec3(ray.o + ray.d * x.t);
    hit.normal = vec3(glm::normalize(x.normal));
    return hit;
}

// The ray a query asks for, or none when it has no direction or no reach.
std::optional<Ray> query_ray(vec3 origin, vec3 direction, float max_distance) {
    const dvec3 d(direction);
    const double len = glm::length(d);
    if (!(len > 1e-12) || !(max_distance > 0)) return std::nullopt;
    return Ray{dvec3(origin), d / len, std::min(double(max_distance), double(max_ray))};
}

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
    const auto ray = query_ray(origin, direction, max_distance);
    if (!ray) return std::nullopt;
    impl_->sync();
    const ColliderState* best = nullptr;
    Crossing nearest{0, dvec3(0)};
    cast(impl_->broadphase, *ray, layer_mask, triggers, [&](const ColliderState& c, const Crossing& x) {
        if (!best || x.t < nearest.t) best = &c, nearest = x;
    });
    if (!best) return std::nullopt;
    return make_hit(*best, *ray, nearest);
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(vec3 origin, vec3 direction, float max_distance,
                                                  std::uint32_t layer_mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const auto ray = query_ray(origin, direction, max_distance);
    if (!ray) return out;
    impl_->sync();
    cast(impl_->broadphase, *ray, layer_mask, triggers,
         [&](const ColliderState& c, const Crossing& x) { out.push_back(make_hit(c, *ray, x)); });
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
