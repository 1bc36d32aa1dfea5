#pragma once
// Procedural meshes: the shapes scene data asks for by kind and size, built as real vertex,
// normal, uv and index data. Triangles wind clockwise seen from the side their normal faces,
// in the engine's left-handed space; the renderer converts.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace fh {

// Scene data names the shape by name or by this number.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, HeightField };
FH_ENUM_NAMES(MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Cone", "HeightField");

struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    vec3 size{1};       // box: full extents; height field: width (x), height scale (y), depth (z)
    float radius = 0.5f;  // sphere, capsule, cylinder, cone
    float height = 2;     // capsule (whole, caps included), cylinder, cone; along y
    int segments = 24;    // around the y axis
    int resolution = 1;   // height field cells per side
    std::vector<float> heights;  // height field, (resolution + 1)^2 row-major over z, 0..1
    friend bool operator==(const MeshDesc&, const MeshDesc&) = default;
};

struct Mesh {
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle
    vec3 bounds_min{0};
    vec3 bounds_max{0};

    std::size_t triangle_count() const { return indices.size() / 3; }
};

// Centred on the origin (a height field sits on y = 0). Out-of-range sizes are clamped to
// something drawable rather than refused.
Mesh build_mesh(const MeshDesc& desc);

}  // namespace fh
