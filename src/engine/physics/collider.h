#pragma once
// Base of the collision shapes. A collider without a rigid body above it is static: it follows
// its transform when that moves. Under a rigid body (on the body's object or a descendant) it
// is part of that body. Triggers report contacts but never push anything.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Rigidbody;
namespace detail {
struct ColliderState;
}

// A collider's geometry in its object's space, before scale; the physics builds from this.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh, Terrain };
    Kind kind = Kind::Box;
    vec3 size{1};         // box: full size; terrain: width (x), height (y), length (z)
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule, end to end
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    const std::vector<vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;  // mesh, three indices a triangle
    bool convex = false;                          // mesh
    int resolution = 0;                           // terrain samples per side
    const std::vector<float>* heights = nullptr;  // terrain, 0..1, rows along z of samples along x
};

class Collider : public Component {
public:
    ~Collider() override;
    static void bind(Binding<Collider>& b);

    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool on);
    // Offset of the shape in the object's space (scaled with it). Meshes and terrains ignore it.
    vec3 center() const { return center_; }
    void set_center(vec3 c);

    // The live rigid body this collider belongs to, if any.
    Rigidbody* attached_rigidbody() const;
    // The rigid body's object, else this collider's own object.
    GameObject& hit_body() const;

    virtual ColliderShape shape() const = 0;
    // Appends this collider's surface as world-space triangles, three points each, wound so that
    // cross(b - a, c - a) points out of the shape. Spheres and capsules add nothing.
    virtual void append_world_triangles(std::vector<vec3>& out) const;

    void on_enable();
    void on_disable();

protected:
    // Shape parameters changed: the physics rebuilds the shape before its next use.
    void shape_changed();

private:
    friend class PhysicsWorld;
    bool is_trigger_ = false;
    vec3 center_{0};
    detail::ColliderState* state_ = nullptr;
};

}  // namespace fh
