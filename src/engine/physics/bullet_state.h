#pragma once
// Internal to the physics: the simulation objects behind colliders and rigid bodies. Only the
// physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace fh {
class Collider;
class Rigidbody;
class Transform;
}  // namespace fh

namespace fh::detail {

struct BodyState;

// What a simulation object's user index says it belongs to.
enum ObjectKind : int { collider_object = 1, body_object = 2 };

struct ColliderState {
    Collider* collider = nullptr;
    std::uint32_t id = 0;  // never reused, so contact pairs stay unambiguous
    BodyState* body = nullptr;
    bool in_compound = false;  // a child of the body's shape, else an object of its own
    bool trigger = false;
    bool shape_dirty = true;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> vertex_data;
    std::vector<int> index_data;
    std::vector<float> height_data;
    // A convex hull's faces as planes (outward normal, offset) in the shape's space: rays test
    // against these, not against the hull's support points.
    std::vector<glm::dvec4> hull_planes;
    btTransform shape_offset = btTransform::getIdentity();
    bool shape_convex = false;  // built as a hull (needed inside a body)
    bool uses_center = true;    // meshes and terrains place their own points
    std::uint64_t version = ~0ull;
    const Transform* parent = nullptr;
    vec3 scale{1};
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // the shape while no solid collider is attached
    std::vector<ColliderState*> solids;          // compound children, by child index
    // One collider on the body's own object, unshifted: its shape serves without a compound.
    bool direct = false;
    std::uint64_t version = ~0ull;
    bool rebuild = true;  // shape, mass or flags changed: rebuilt and re-added before next use
    bool in_world = false;
    btVector3 step_velocity{0, 0, 0};  // linear velocity before the last step, for contacts
};

inline btVector3 to_bt(vec3 v) { return {v.x, v.y, v.z}; }
inline vec3 to_vec3(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion to_bt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline quat to_quat(const btQuaternion& q) { return quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

}  // namespace fh::detail
