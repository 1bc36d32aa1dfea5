// Collision shapes built from what the colliders describe, scaled by their transforms.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_impl.h"

namespace fh {

using namespace detail;

namespace {

// The planes of the hull of the points, each facing out; none for points that span no area.
std::vector<glm::dvec4> hull_planes_of(const std::vector<float>& xyz) {
    // The stride is in bytes, 12 for three packed floats. The two zeros ask for no shrinking, so
    // the planes pass through the points as given.
    btConvexHullComputer hull;
    hull.compute(xyz.data(), 3 * int(sizeof(float)), int(xyz.size() / 3), 0, 0);
    std::vector<glm::dvec3> points;
    for (int i = 0; i < hull.vertices.size(); ++i)
        points.push_back({hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()});
    // With no planes, cross_hull never clears its inside flag and reports no hit, so rays pass
    // through such a shape.
    if (points.size() < 3) return {};
    // The mean of the hull's corners cannot lie outside the hull, so it serves below to tell which
    // way is out.
    glm::dvec3 middle(0);
    for (const glm::dvec3& p : points) middle += p;
    middle /= double(points.size());
    std::vector<glm::dvec4> planes;
    std::vector<std::vector<int>> faces;
    for (int f = 0; f < hull.faces.size(); ++f) {
        // Newell's normal over the face's corners, then the mean offset of those corners.
        std::vector<int> corners;
        // A face is stored as the index of one of its edges; following the edges returns to the
        // first. The bound on corners ends the walk even if the ring never closes.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        do {
            corners.push_back(e->getSourceVertex());
            e = e->getNextEdgeOfFace();
        } while (e != first && corners.size() <= points.size());
        // The sum is twice the face's area along its normal: the unit square (0,0), (1,0), (1,1),
        // (0,1) at z = 0 gives (0, 0, 2). A face of nearly no area has no usable direction and is
        // skipped.
        glm::dvec3 n(0);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::dvec3& a = points[std::size_t(corners[i])];
            const glm::dvec3& b = points[std::size_t(corners[(i + 1) % corners.size()])];
            n += glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        if (glm::length(n) < 1e-12) continue;
        n = glm::normalize(n);
        double offset = 0;
        for (int c : corners) offset += glm::dot(n, points[std::size_t(c)]);
        offset /= double(corners.size());
        // Negating both normal and offset keeps the same plane but turns it outward, which
        // cross_hull relies on to tell entering from leaving.
        if (glm::dot(n, middle) > offset) n = -n, offset = -offset;
        planes.emplace_back(n, offset);
        faces.push_back(std::move(corners));
    }
    if (planes.empty()) return {};
    // A flat hull (a sign, a floor tile) is closed by planes standing on its edges.
    double thickness = 0, size = 0;
    // Thickness is the farthest any corner lies from the first plane. It is compared with the
    // hull's own size, so small and large shapes are judged alike: a unit cube has thickness 1 and
    // returns here.
    for (const glm::dvec3& p : points) {
        thickness = std::max(thickness, std::abs(glm::dot(glm::dvec3(planes[0]), p) - planes[0].w));
        size = std::max(size, glm::length(p - middle));
    }
    if (thickness > 1e-6 * size) return planes;
    const glm::dvec3 n(planes[0]);
    // The opposite face lets a ray hit from either side. These two planes alone would bound an
    // endless sheet, hit far beyond the outline, hence the edge planes that follow.
    planes.emplace_back(-n, -planes[0].w);
    for (const std::vector<int>& corners : faces)
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::dvec3& a = points[std::size_t(corners[i])];
            const glm::dvec3& b = points[std::size_t(corners[(i + 1) % corners.size()])];
            // Edge cross normal lies in the sheet, square to the edge: (1,0,0) with normal (0,0,1)
            // gives (0,-1,0), which is kept if the middle is on the +y side and flipped otherwise.
            const glm::dvec3 side = glm::cross(b - a, n);
            if (glm::length(side) < 1e-12) continue;
            glm::dvec3 out = glm::normalize(side);
            if (glm::dot(out, middle - a) > 0) out = -out;
            planes.emplace_back(out, glm::dot(out, a));
        }
    return planes;
}

}  // namespace

void PhysicsWorld::Impl::build_shape(ColliderState& c, bool convex) {
    const Collider& collider = *c.collider;
    const ColliderShape s = collider.shape();
    const vec3 scale = collider.transform().lossy_scale();
    const vec3 as = glm::abs(scale);
    c.scale = scale;
    c.shape_convex = convex;
    // Reset before the switch, because build_terrain sets its own offset; the other kinds stay at
    // identity.
    c.shape_offset = btTransform::getIdentity();
    c.uses_center = s.kind != ColliderShape::Kind::Mesh && s.kind != ColliderShape::Kind::Terrain;
    c.mesh.reset();
    c.hull_planes.clear();
    std::unique_ptr<btCollisionShape> shape;
    // Keeps a zero size or scale from producing a shape with no extent.
    auto positive = [](float v) { return std::max(v, 1e-4f); };
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Half extents ignore mirroring: size (2,1,4) under scale (1,-2,0.5) gives (1,1,1).
            const vec3 h = glm::abs(s.size) * as * 0.5f;
            shape = std::make_unique<btBoxShape>(btVector3(positive(h.x), positive(h.y), positive(h.z)));
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under
            // (1,3,2) becomes 1.5.
            shape = std::make_unique<btSphereShape>(positive(std::abs(s.radius) * std::max({as.x, as.y, as.z})));
            break;
        case ColliderShape::Kind::Capsule: {
            const int a = std::clamp(s.axis, 0, 2);
            const float side = std::max(as[(a + 1) % 3], as[(a + 2) % 3]);
            const float r = positive(std::abs(s.radius) * side);
            // Bullet wants the distance between the cap centres, not the full height: height 2
            // with radius 0.5 gives 1. A height below the diameter gives 0, leaving a sphere.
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

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::build_mesh(ColliderState& c, const ColliderShape& s, vec3 scale, bool convex) {
    const std::vector<vec3>& v = *s.vertices;
    const std::vector<int>& tri = *s.triangles;
    c.vertex_data.clear();
    c.index_data.clear();
    const int n = static_cast<int>(v.size());
    // A triangle with any index out of range is dropped whole, and one or two leftover indices at
    // the end are ignored.
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3)
        if (tri[i] >= 0 && tri[i] < n && tri[i + 1] >= 0 && tri[i + 1] < n && tri[i + 2] >= 0 && tri[i + 2] < n)
            c.index_data.insert(c.index_data.end(), {tri[i], tri[i + 1], tri[i + 2]});
    if (c.index_data.empty()) {
        log_line("MeshCollider on " + c.collider->game_object().path() + " has no valid triangles");
        return std::make_unique<btBoxShape>(btVector3(1e-4f, 1e-4f, 1e-4f));
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        std::vector<float> points;
        for (const vec3& p : v) {
            // Passing false puts off the bounds update, so recalcLocalAabb must run once after the
            // last point.
            hull->addPoint(to_bt(p * scale), false);
            points.insert(points.end(), {p.x * scale.x, p.y * scale.y, p.z * scale.z});
        }
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        // Built from the scaled points without the margin, so rays meet the real faces.
        c.hull_planes = hull_planes_of(points);
        return hull;
    }
    c.vertex_data.reserve(v.size() * 3);
    for (const vec3& p : v) c.vertex_data.insert(c.vertex_data.end(), {p.x * scale.x, p.y * scale.y, p.z * scale.z});
    // Bullet keeps pointers into these arrays rather than copies, so index_data, vertex_data and
    // c.mesh must stay unmoved while the shape is in use.
    c.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(c.index_data.size() / 3), c.index_data.data(), 3 * int(sizeof(int)), n,
        c.vertex_data.data(), 3 * int(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::build_terrain(ColliderState& c, const ColliderShape& s, vec3 scale) {
    int res = s.resolution;
    const std::size_t count = s.heights->size();
    // Also guards the division by res - 1 below.
    if (res < 2) {
        log_line("TerrainCollider on " + c.collider->game_object().path() + ": resolution " +
                 std::to_string(res) + " is too small, read as 2");
        res = 2;
    }
    const std::size_t want = std::size_t(res) * std::size_t(res);
    if (count != want && count != 0)
        log_line("TerrainCollider on " + c.collider->game_object().path() + ": " + std::to_string(count) +
                 " heights for resolution " + std::to_string(res) + ", read as flat");
    // Starts flat, so an empty or mismatched height list needs no further handling. The shape
    // reads this buffer in place, so it must not be resized afterwards.
    c.height_data.assign(want, 0.f);
    const float height = s.size.y * scale.y;
    if (count == want)
        for (std::size_t i = 0; i < want; ++i) c.height_data[i] = (*s.heights)[i] * height;
    const auto [lo, hi] = std::minmax_element(c.height_data.begin(), c.height_data.end());
    // Flat ground still gets a height range above zero.
    const float min_h = *lo, max_h = std::max(*hi, *lo + 1e-3f);
    // Each cell is cut along its diagonal from (x, z) to (x + 1, z + 1), as the terrain's own
    // triangles are (drawn, walked on), so a ray meets the ground that is seen.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, c.height_data.data(), min_h, max_h, 1, true);
    const float sx = s.size.x * scale.x, sz = s.size.z * scale.z;
    // There are res - 1 cells per side: 5 samples over 100 units are 25 apart. Y stays 1 because
    // the heights were already scaled.
    shape->setLocalScaling({sx / float(res - 1), 1, sz / float(res - 1)});
    // The height field is centred on its bounds; the terrain's corner is its object's origin.
    c.shape_offset.setOrigin({sx * 0.5f, (min_h + max_h) * 0.5f, sz * 0.5f});
    return shape;
}

}  // namespace fh
