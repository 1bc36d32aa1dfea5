#pragma once
// A body moved by the physics: the colliders on its object and below it make its shape. A
// dynamic body writes its pose back to the transform after each step; a kinematic one follows
// its transform and pushes dynamic bodies out of its way.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

namespace detail {
struct BodyState;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
FH_ENUM_NAMES(RigidbodyInterpolation, "None", "Interpolate", "Extrapolate");

// Bits of Rigidbody::constraints.
namespace freeze {
inline constexpr int position_x = 1 << 1, position_y = 1 << 2, position_z = 1 << 3;
inline constexpr int rotation_x = 1 << 4, rotation_y = 1 << 5, rotation_z = 1 << 6;
inline constexpr int position = position_x | position_y | position_z;
inline constexpr int rotation = rotation_x | rotation_y | rotation_z;
}  // namespace freeze

class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    static void bind(Binding<Rigidbody>& b);

    float mass() const { return mass_; }
    void set_mass(float m);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool on);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);
    // Kept for the renderer's sake; the simulation itself steps at the fixed rate either way.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    int constraints() const { return constraints_; }
    void set_constraints(int freeze_bits);
    bool freeze_rotation() const { return (constraints_ & freeze::rotation) == freeze::rotation; }
    void set_freeze_rotation(bool on);

    // Forces and torques act at the next step; impulses and velocity changes at once.
    void add_force(vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(vec3 torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(vec3 torque, ForceMode mode = ForceMode::Force);
    void add_force_at_position(vec3 force, vec3 world_point, ForceMode mode = ForceMode::Force);

    vec3 velocity() const;
    void set_velocity(vec3 v);
    // Radians per second about each world axis.
    vec3 angular_velocity() const;
    void set_angular_velocity(vec3 w);

    vec3 position() const;
    quat rotation() const;
    // Kinematic bodies: moved there by the next step, pushing what is in the way.
    void move_position(vec3 p);
    void move_rotation(quat q);

    bool is_sleeping() const;
    void sleep();
    void wake_up();

    void on_enable();
    void on_disable();

private:
    friend class PhysicsWorld;
    void props_changed();
    detail::BodyState* live_state() const;

    float mass_ = 1;
    bool is_kinematic_ = false;
    bool use_gravity_ = true;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    int constraints_ = 0;
    vec3 velocity_{0};  // until the body exists, and what it starts with
    vec3 angular_velocity_{0};
    detail::BodyState* state_ = nullptr;
};

}  // namespace fh
