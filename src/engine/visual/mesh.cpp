/*
 * Generates triangle meshes for simple shapes and height fields. build_mesh clamps the
 * description, picks a generator by shape and takes the bounds from the finished vertices. Round
 * shapes are profiles of rings that lathe turns around the y axis, with disc closing flat ends.
 * The generators append through one Builder, and their triangles are wound so that the front faces
 * the way the normals point.
 */
#include "engine/visual/mesh.h"

#include <algorithm>
#include <cmath>

namespace fh {
namespace {

constexpr float pi = 3.14159265358979f;

// Grows positions, normals and uvs together, so one index addresses all three; pushing to one of
// them alone would shift the rest.
struct Builder {
    Mesh& m;
    std::uint32_t vertex(vec3 p, vec3 n, vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
};

// Quad a-b-c-d; with a->b along u and b->c along -w, cross(w, u) is the face's front.
void quad(Builder& b, std::uint32_t a, std::uint32_t bb, std::uint32_t c, std::uint32_t d) {
    b.tri(a, bb, c);
    b.tri(a, c, d);
}

void box(Builder& b, vec3 size) {
    const vec3 half = size * 0.5f;
    const vec3 normals[] = {axis::right, -axis::right, axis::up, -axis::up, axis::forward, -axis::forward};
    // Each face gets four vertices of its own, 24 in all, because corners shared between faces
    // would need three normals at once.
    for (vec3 n : normals) {
        // The in-plane axis must not be parallel to the normal, or the cross product below would
        // be zero.
        const vec3 w = std::abs(n.y) > 0.5f ? axis::forward : axis::up;
        const vec3 u = glm::cross(n, w);  // so that cross(w, u) == n
        const vec3 c = n * half, hu = u * half, hw = w * half;
        const std::uint32_t a = b.vertex(c - hu + hw, n, {0, 1});
        const std::uint32_t bb = b.vertex(c + hu + hw, n, {1, 1});
        const std::uint32_t cc = b.vertex(c + hu - hw, n, {1, 0});
        const std::uint32_t d = b.vertex(c - hu - hw, n, {0, 0});
        quad(b, a, bb, cc, d);
    }
}

// A profile point: distance from the y axis, height, and the normal in the (r, y) plane.
struct Ring {
    float r, y, nr, ny;
};

// Turns the profile (top first) around the y axis.
void lathe(Builder& b, const std::vector<Ring>& profile, int segments) {
    // Indices are offset by what the mesh already holds, so shapes can be combined in one mesh.
    const auto base = static_cast<std::uint32_t>(b.m.positions.size());
    // One column more than there are segments: the last repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const Ring& ring = profile[i];
        const float v = profile.size() > 1 ? 1.f - float(i) / float(profile.size() - 1) : 0.f;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * pi * float(j) / float(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            b.vertex({ring.r * c, ring.y, ring.r * s}, glm::normalize(vec3(ring.nr * c, ring.ny, ring.nr * s)),
                     {float(j) / float(segments), v});
        }
    }
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // With base 0 and 8 segments there are 9 columns, so ring 1, column 2 gives a = 11, bb
            // = 12, c = 21 and d = 20.
            const std::uint32_t a = base + i * columns + j, bb = a + 1, c = a + columns + 1, d = a + columns;
            // At a pole one of the two triangles has no area.
            if (profile[i].r > 0) b.tri(a, bb, c);
            // Edge c-d lies on the lower ring, so its radius decides here, as the upper ring's
            // does for a-bb.
            if (profile[i + 1].r > 0) b.tri(a, c, d);
        }
}

void disc(Builder& b, float radius, float y, bool facing_up, int segments) {
    // The disc has its own rim vertices with a flat normal, so the edge against a side wall stays
    // sharp.
    const vec3 n = facing_up ? axis::up : -axis::up;
    const std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(b.m.positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2 * pi * float(j) / float(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        b.vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        // The angle runs from x towards z, which seen from above is clockwise, so the upward face
        // takes the rim points in reverse.
        if (facing_up)
            b.tri(centre, first + j + 1, first + j);
        else
            b.tri(centre, first + j, first + j + 1);
    }
}

// Quarter circle from the pole (`top`) or the equator down to the pole, around centre height cy.
void cap(std::vector<Ring>& out, float radius, float cy, bool top, int steps) {
    for (int k = 0; k <= steps; ++k) {
        // For a top cap with 2 steps the angle is 0, 45 and 90 degrees, giving radii of 0, 0.707
        // and 1 times the radius. Sine and cosine serve as the normal as well.
        const float theta = (top ? 0.f : pi / 2) + (pi / 2) * float(k) / float(steps);
        const float s = std::sin(theta), c = std::cos(theta);
        out.push_back({radius * s, cy + radius * c, s, c});
    }
}

void height_field(Builder& b, const MeshDesc& d) {
    // A resolution of n means n cells and n + 1 samples a side, so 2 reads 9 heights, row by row
    // along x.
    const int n = std::clamp(d.resolution, 1, 1024);
    const vec3 size = glm::max(d.size, vec3(1e-4f));
    const int side = n + 1;
    auto h = [&](int i, int j) {
        i = std::clamp(i, 0, n);
        j = std::clamp(j, 0, n);
        const std::size_t k = static_cast<std::size_t>(j) * side + i;
        // Samples missing from a short list count as height 0.
        return k < d.heights.size() ? d.heights[k] * size.y : 0.f;
    };
    const float dx = size.x / float(n), dz = size.z / float(n);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            // The slope is taken across both neighbours, two cells apart. On a border the clamped
            // index repeats the point itself, so the divisor shrinks to one cell.
            const float slope_x = (h(i + 1, j) - h(i - 1, j)) / (float(std::min(i + 1, n) - std::max(i - 1, 0)) * dx);
            const float slope_z = (h(i, j + 1) - h(i, j - 1)) / (float(std::min(j + 1, n) - std::max(j - 1, 0)) * dz);
            b.vertex({-size.x / 2 + float(i) * dx, h(i, j), -size.z / 2 + float(j) * dz},
                     glm::normalize(vec3(-slope_x, 1, -slope_z)), {float(i) / float(n), float(j) / float(n)});
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * side + x); };
            // Goes along z first and then x, which makes the quad's front face up.
            quad(b, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
}

}  // namespace

Mesh build_mesh(const MeshDesc& d) {
    Mesh m;
    Builder b{m};
    // Three segments are the fewest that enclose a volume.
    const int segments = std::clamp(d.segments, 3, 256);
    const float radius = std::max(d.radius, 1e-4f);
    const float height = std::max(d.height, 1e-4f);
    switch (d.shape) {
        case MeshShape::Box: box(b, glm::max(d.size, vec3(1e-4f))); break;
        case MeshShape::Sphere: {
            std::vector<Ring> profile;
            // A quarter turn of the profile gets a quarter of the segments, so cells are about as
            // tall as they are wide at the equator. With 3 segments the division gives 0, hence
            // the minimum of 1.
            cap(profile, radius, 0, true, std::max(segments / 4, 1));
            profile.pop_back();  // the equator again
            cap(profile, radius, 0, false, std::max(segments / 4, 1));
            lathe(b, profile, segments);
            break;
        }
        case MeshShape::Capsule: {
            // Height counts the caps: height 2 and radius 0.5 put the cap centres at 0.5 and -0.5
            // and the poles at 1 and -1. A height below twice the radius gives a full sphere,
            // taller than asked.
            const float straight = std::max(height / 2 - radius, 0.f);
            std::vector<Ring> profile;
            cap(profile, radius, straight, true, std::max(segments / 4, 1));
            if (straight == 0) profile.pop_back();  // no straight band: a sphere
            cap(profile, radius, -straight, false, std::max(segments / 4, 1));
            lathe(b, profile, segments);
            break;
        }
        case MeshShape::Cylinder:
            lathe(b, {{radius, height / 2, 1, 0}, {radius, -height / 2, 1, 0}}, segments);
            disc(b, radius, height / 2, true, segments);
            disc(b, radius, -height / 2, false, segments);
            break;
        case MeshShape::Cone: {
            const float slant = std::hypot(height, radius);
            // The normal is perpendicular to the slanted side: height 4 and radius 3 give slant 5
            // and normal (0.8, 0.6), whose product with the side (3, -4) is 0.
            const float nr = height / slant, ny = radius / slant;
            // The tip is a ring of radius 0 with a vertex per column, so each keeps the normal of
            // its own direction.
            lathe(b, {{0, height / 2, nr, ny}, {radius, -height / 2, nr, ny}}, segments);
            disc(b, radius, -height / 2, false, segments);
            break;
        }
        case MeshShape::HeightField: height_field(b, d); break;
    }
    if (!m.positions.empty()) {
        // Starts from a real vertex, because starting from zero would stretch the bounds to the
        // origin.
        m.bounds_min = m.bounds_max = m.positions.front();
        for (vec3 p : m.positions) {
            m.bounds_min = glm::min(m.bounds_min, p);
            m.bounds_max = glm::max(m.bounds_max, p);
        }
    }
    return m;
}

}  // namespace fh
