/*
 * Holds a triangle mesh, given as data or generated as a box or plane, and passes it to the
 * physics by pointer. The generators go through set_mesh(), so the physics hears of them as of a
 * mesh given from outside.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"

namespace fh {

FH_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::bind(Binding<MeshCollider>& b) {
    b.base<Collider>();
    b.field("vertices", &MeshCollider::vertices_);
    b.field("triangles", &MeshCollider::triangles_);
    b.field("convex", &MeshCollider::convex_);
}

void MeshCollider::set_mesh(std::vector<vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shape_changed();
}

void MeshCollider::set_box(vec3 size) {
    const vec3 h = size * 0.5f;
    std::vector<vec3> v;
    // Bits 0, 1 and 2 of i pick the signs of x, y and z: corner 5 is (+x, -y, +z). The index list
    // below relies on this numbering.
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    set_mesh(std::move(v), {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 1, 3, 7, 1, 7, 5,
                            0, 4, 6, 0, 6, 2, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1});
}

void MeshCollider::set_plane(vec2 size) {
    const vec2 h = size * 0.5f;
    // The winding 0, 3, 2 makes the cross product point to +y, which is what faces the plane up.
    set_mesh({{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}}, {0, 3, 2, 0, 2, 1});
}

void MeshCollider::set_convex(bool on) {
    convex_ = on;
    shape_changed();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    s.convex = convex_;
    return s;
}

void MeshCollider::append_world_triangles(std::vector<vec3>& out) const {
    const Transform& t = transform();
    const int n = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // A triangle with an index outside the vertex list is dropped whole, as build_mesh() does.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        out.push_back(t.transform_point(vertices_[a]));
        out.push_back(t.transform_point(vertices_[b]));
        out.push_back(t.transform_point(vertices_[c]));
    }
}

}  // namespace fh
