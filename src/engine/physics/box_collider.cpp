#include "engine/physics/box_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace fh {

FH_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::bind(Binding<BoxCollider>& b) {
    b.base<Collider>();
    // The game's world is a few thousand units across: a box beyond that is a typing slip.
    b.field("size", &BoxCollider::size_).range(0, 10000);
}

void BoxCollider::set_size(vec3 s) {
    size_ = s;
    shape_changed();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

void BoxCollider::append_world_triangles(std::vector<vec3>& out) const {
    const Transform& t = transform();
    const vec3 h = size_ * 0.5f;
    vec3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = t.transform_point(center() + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Two triangles a face, wound outwards in the sense of cross(b - a, c - a).
    static constexpr int faces[6][4] = {
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // A mirrored scale turns every face inside out.
    const vec3 s = t.lossy_scale();
    const bool mirrored = s.x * s.y * s.z < 0;
    for (const auto& f : faces) {
        const vec3 a = corner[f[0]], b = corner[f[1]], c = corner[f[2]], d = corner[f[3]];
        if (mirrored)
            out.insert(out.end(), {a, c, b, a, d, c});
        else
            out.insert(out.end(), {a, b, c, a, c, d});
    }
}

}  // namespace fh
