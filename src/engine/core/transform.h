#pragma once
// Position, rotation and scale of a scene object relative to its parent, and its place in the
// hierarchy (ordered children). World values are derived on demand from the parent chain.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/dense_pool.h"
#include "engine/core/math.h"

namespace fh {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // Transforms made one after another (objects in creation order) lie one after another.
    static void* operator new(std::size_t size) { return dense_pool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { dense_pool::release(block, size); }

    GameObject& game_object() const { return *owner_; }

    vec3 local_position() const { return local_position_; }
    quat local_rotation() const { return local_rotation_; }
    vec3 local_scale() const { return local_scale_; }
    void set_local_position(vec3 p) {
        // Field by field: a whole-vector copy makes the compiler take the value through memory.
        local_position_.x = p.x;
        local_position_.y = p.y;
        local_position_.z = p.z;
        touch();
    }
    void set_local_rotation(quat q) { local_rotation_ = glm::normalize(q); touch(); }
    void set_local_scale(vec3 s) { local_scale_ = s; touch(); }
    vec3 local_euler_angles() const { return fh::euler_angles(local_rotation_); }
    void set_local_euler_angles(vec3 e) { set_local_rotation(euler(e)); }

    vec3 position() const { return parent_ ? parent_position() : local_position_; }
    quat rotation() const { return parent_ ? parent_rotation() : local_rotation_; }
    vec3 lossy_scale() const;
    void set_position(vec3 p) {
        if (parent_)
            set_parent_position(p.x, p.y, p.z);
        else
            set_local_position(p);
    }
    void set_rotation(quat q);
    vec3 euler_angles() const { return fh::euler_angles(rotation()); }
    void set_euler_angles(vec3 e) { set_rotation(euler(e)); }
    void set_position_and_rotation(vec3 p, quat q);

    vec3 forward() const { return rotation() * axis::forward; }
    vec3 right() const { return rotation() * axis::right; }
    vec3 up() const { return rotation() * axis::up; }

    mat4 local_to_world() const;
    mat4 world_to_local() const;
    vec3 transform_point(vec3 p) const;
    vec3 inverse_transform_point(vec3 p) const;
    vec3 transform_direction(vec3 d) const { return rotation() * d; }
    vec3 inverse_transform_direction(vec3 d) const { return glm::inverse(rotation()) * d; }

    void translate(vec3 delta, Space space = Space::Self);
    void rotate(vec3 euler_degrees, Space space = Space::Self);
    void rotate_around(vec3 point, vec3 axis, float degrees);
    void look_at(vec3 target, vec3 world_up = axis::up);

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as a scene editor would.
    void set_parent(Transform* parent, bool keep_world_pose = true);
    // The children are kept by the object (defined in game_object.h), so that a transform is
    // only what a moving object's update reads and writes, and the frame's loops walk them
    // densely.
    inline std::size_t child_count() const;
    inline Transform* child(std::size_t i) const;
    inline const std::vector<Transform*>& children() const;
    std::size_t sibling_index() const;
    // A child by relative path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& ancestor) const;
    Transform& root();

    // Bumped on every change of this transform or one above it, so the physics and the
    // renderer can tell whether a pose moved since they last looked.
    std::uint64_t version() const;
    // Bumped on every change of any transform, so a facility can skip its scan of poses
    // when nothing at all moved.
    static std::uint64_t change_count() { return change_count_; }

private:
    friend class World;
    // The slow paths of the inline accessors: most objects the game moves are roots.
    [[gnu::cold]] vec3 parent_position() const;
    [[gnu::cold]] quat parent_rotation() const;
    inline std::vector<Transform*>& child_list();
    // Three floats, not a vector: the hot caller then keeps its value in registers.
    [[gnu::cold]] void set_parent_position(float x, float y, float z);
    void touch() {
        ++version_;
        ++change_count_;
    }
    static inline std::uint64_t change_count_ = 0;

    // What a moving object's update reads and writes comes first, in one cache line.
    Transform* parent_ = nullptr;
    std::uint64_t version_ = 0;
    vec3 local_position_{0};
    quat local_rotation_ = identity_rotation;
    vec3 local_scale_{1};
    GameObject* owner_;
};

}  // namespace fh
