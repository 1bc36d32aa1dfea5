/*
 * Keeps a square grid of heights and answers from it in two ways: the interpolated height under a
 * world point, and the surface as world-space triangles. Both read the grid through sample(),
 * which scales a stored height to local units and gives 0 for the whole grid when its count does
 * not match the resolution. shape() lends out the same grid by pointer instead of building
 * geometry.
 */
#include "engine/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace fh {

FH_REGISTER_COMPONENT(TerrainCollider);

void TerrainCollider::bind(Binding<TerrainCollider>& b) {
    b.base<Collider>();
    b.field("resolution", &TerrainCollider::resolution_).range(2, 4097);
    b.field("size", &TerrainCollider::size_).at_least(0);
    b.field("heights", &TerrainCollider::heights_);
}

void TerrainCollider::set_heights(int resolution, vec3 size, std::vector<float> heights) {
    resolution_ = resolution;
    size_ = size;
    heights_ = std::move(heights);
    shape_changed();
}

float TerrainCollider::sample(int x, int z) const {
    const std::size_t i = static_cast<std::size_t>(z) * resolution_ + x;
    // The count check keeps the index in range, provided x and z are each 0 to resolution - 1. At
    // resolution 3, x 1 and z 2 read index 7 of 9.
    return heights_.size() == static_cast<std::size_t>(resolution_) * resolution_ ? heights_[i] * size_.y : 0.f;
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Terrain;
    s.size = size_;
    s.resolution = resolution_;
    // Borrowed, not copied: the shape must not outlive this collider, and a later set_heights
    // changes what it points to.
    s.heights = &heights_;
    return s;
}

float TerrainCollider::height_at(vec3 world_point) const {
    const int res = resolution_;
    // Fewer than two samples or a zero side would divide by zero below.
    if (res < 2 || size_.x <= 0 || size_.z <= 0) return 0;
    const vec3 p = transform().inverse_transform_point(world_point);
    const float fx = p.x / size_.x * float(res - 1), fz = p.z / size_.z * float(res - 1);
    if (fx < 0 || fz < 0 || fx > float(res - 1) || fz > float(res - 1)) return 0;
    // On the far edge fx equals res - 1, so the cell is pulled back by one: at resolution 5, fx 4
    // gives x 3 and u 1, and x + 1 stays inside the grid.
    const int x = std::min(int(fx), res - 2), z = std::min(int(fz), res - 2);
    const float u = fx - float(x), v = fz - float(z);
    const float h = (sample(x, z) * (1 - u) + sample(x + 1, z) * u) * (1 - v) +
                    (sample(x, z + 1) * (1 - u) + sample(x + 1, z + 1) * u) * v;
    return transform().transform_point({p.x, h, p.z}).y;
}

void TerrainCollider::append_world_triangles(std::vector<vec3>& out) const {
    const int res = resolution_;
    if (res < 2) return;
    if (heights_.size() != static_cast<std::size_t>(res) * res && !heights_.empty())
        log_line("TerrainCollider on " + game_object().path() + ": " + std::to_string(heights_.size()) +
                 " heights for resolution " + std::to_string(res) + ", read as flat");
    const Transform& t = transform();
    const float dx = size_.x / float(res - 1), dz = size_.z / float(res - 1);
    auto at = [&](int x, int z) { return t.transform_point({float(x) * dx, sample(x, z), float(z) * dz}); };
    // Two triangles of three points per cell: resolution 3 has 4 cells and adds 24 points.
    out.reserve(out.size() + std::size_t(res - 1) * (res - 1) * 6);
    for (int z = 0; z + 1 < res; ++z)
        for (int x = 0; x + 1 < res; ++x) {
            const vec3 a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), d = at(x + 1, z + 1);
            // The two triangles share the diagonal a to d, and both wind so that their right-hand
            // normal points to local +y.
            out.insert(out.end(), {a, c, d, a, d, b});
        }
}

}  // namespace fh
