#pragma once
// Triangles from data (vertices, triangles) or from code. A mesh under a moving rigid body
// collides as its convex hull, as it does when `convex` is set.
#include "engine/physics/collider.h"

namespace fh {

class MeshCollider : public Collider {
public:
    static void bind(Binding<MeshCollider>& b);

    const std::vector<vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void set_mesh(std::vector<vec3> vertices, std::vector<int> triangles);
    // Procedural shapes, centred on the object.
    void set_box(vec3 size);
    // A flat square in the XZ plane facing up.
    void set_plane(vec2 size);

    bool convex() const { return convex_; }
    void set_convex(bool on);

    ColliderShape shape() const override;
    void append_world_triangles(std::vector<vec3>& out) const override;

private:
    std::vector<vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace fh
