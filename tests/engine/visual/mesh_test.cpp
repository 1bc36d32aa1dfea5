/*
 * Builds each procedural shape and checks its geometry by properties rather than by stored
 * vertices. A shared table pairs a description with the bounds it should produce. Array sizes and
 * index ranges are checked first, because the per-triangle checks index the arrays without bounds
 * tests; after that come winding, facing direction and extents.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/visual/mesh.h"

namespace fh {
namespace {

// The cross product is left unnormalised: its length is twice the triangle's area, so a value near
// zero reveals a degenerate triangle. Its direction follows the index order.
vec3 face_normal(const Mesh& m, std::size_t t) {
    const vec3 a = m.positions[m.indices[3 * t]], b = m.positions[m.indices[3 * t + 1]],
               c = m.positions[m.indices[3 * t + 2]];
    return glm::cross(b - a, c - a);
}

struct Case {
    std::string label;
    MeshDesc desc;
    bool closed_convex;  // contains the origin, so every face must look away from it
    vec3 extent;         // expected bounds_max (bounds_min is its mirror, except for the height field)
};

std::vector<Case> cases() {
    auto make = [](MeshShape shape) {
        MeshDesc d;
        d.shape = shape;
        return d;
    };
    MeshDesc box = make(MeshShape::Box);
    box.size = {2, 4, 6};
    MeshDesc sphere = make(MeshShape::Sphere);
    sphere.radius = 1.5f;
    MeshDesc capsule = make(MeshShape::Capsule);
    MeshDesc round_capsule = make(MeshShape::Capsule);  // no straight band left
    // Shorter than the two caps of radius 0.5 together, so the half height stays 0.5 instead of
    // dropping to 0.25.
    round_capsule.height = 0.5f;
    MeshDesc cylinder = make(MeshShape::Cylinder);
    // A multiple of four lets the ring have vertices on both the x and z axes, so the bounds reach
    // the full radius.
    cylinder.segments = 8;
    MeshDesc cone = make(MeshShape::Cone);
    cone.height = 3;
    MeshDesc field = make(MeshShape::HeightField);
    field.size = {4, 2, 4};
    field.resolution = 2;
    // Resolution 2 means two cells a side, so 3 x 3 samples. They are multiplied by size.y, which
    // makes the top 1 * 2 = 2.
    field.heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};  // rises along +x
    // The height field must stay last, as the slope test takes it with back().
    return {
        {"box", box, true, {1, 2, 3}},
        {"sphere", sphere, true, {1.5f, 1.5f, 1.5f}},
        {"capsule", capsule, true, {0.5f, 1, 0.5f}},
        {"round capsule", round_capsule, true, {0.5f, 0.5f, 0.5f}},
        {"cylinder", cylinder, true, {0.5f, 1, 0.5f}},
        {"cone", cone, true, {0.5f, 1.5f, 0.5f}},
        {"height field", field, false, {2, 2, 2}},
    };
}

TEST(ProceduralMesh, EveryShapeHasConsistentIndicesAndOutwardNormals) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const Mesh m = build_mesh(c.desc);
        ASSERT_GT(m.triangle_count(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        for (vec3 n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);

        for (std::size_t t = 0; t < m.triangle_count(); ++t) {
            const vec3 fn = face_normal(m, t);
            ASSERT_GT(glm::length(fn), 1e-7f) << "degenerate triangle " << t;
            // Smooth vertex normals differ from the face normal, so agreement means less than 90
            // degrees apart, not equality.
            for (int k = 0; k < 3; ++k)  // winding agrees with the vertex normals
                ASSERT_GT(glm::dot(fn, m.normals[m.indices[3 * t + k]]), 0.f) << "triangle " << t;
            if (c.closed_convex) {
                // With the origin inside a convex shape, an outward normal has a positive dot
                // product with any point of its face.
                ASSERT_GT(glm::dot(fn, m.positions[m.indices[3 * t]]), 0.f) << "triangle " << t << " faces inwards";
            } else {
                ASSERT_GT(fn.y, 0.f);
            }
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.bounds_max[k], c.extent[k], 1e-4f) << "axis " << k;
        if (c.closed_convex) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.bounds_min[k], -c.extent[k], 1e-4f) << "axis " << k;
        }
    }
}

TEST(ProceduralMesh, HeightFieldNormalsLeanAwayFromTheSlope) {
    const MeshDesc d = cases().back().desc;
    const Mesh m = build_mesh(d);
    EXPECT_EQ(m.positions.size(), 9u);
    EXPECT_FLOAT_EQ(m.bounds_min.y, 0);
    for (vec3 n : m.normals) {
        // The ground climbs 2 over a width of 4, a slope of 0.5, which gives a unit normal with x
        // near -0.45.
        EXPECT_LT(n.x, -0.1f);  // ground rising along +x faces back along -x
        EXPECT_NEAR(n.z, 0, 1e-5f);
    }
}

}  // namespace
}  // namespace fh
