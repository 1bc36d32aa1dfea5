#pragma once
// The engine's space: left-handed, Y up, Z forward, X right, angles in degrees. GLM does the
// arithmetic; these helpers fix the conventions (Euler order Z, then X, then Y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fh {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;
using mat4 = glm::mat4;
using Color = glm::vec4;

namespace axis {
inline constexpr vec3 right{1, 0, 0};
inline constexpr vec3 up{0, 1, 0};
inline constexpr vec3 forward{0, 0, 1};
}  // namespace axis

inline constexpr quat identity_rotation{1, 0, 0, 0};

// Rotation about Z, then X, then Y (degrees).
quat euler(vec3 degrees);
inline quat euler(float x, float y, float z) { return euler(vec3(x, y, z)); }
// Reads a rotation back as Euler angles, each in [0, 360).
vec3 euler_angles(quat q);
quat angle_axis(float degrees, vec3 axis);
// Rotation whose forward (+Z) looks along `forward` with +Y as close to `up` as possible.
quat look_rotation(vec3 forward, vec3 up = axis::up);
quat rotate_towards(quat from, quat to, float max_degrees);
float angle(quat a, quat b);
quat slerp(quat a, quat b, float t);
quat from_to_rotation(vec3 from, vec3 to);

inline vec3 move_towards(vec3 current, vec3 target, float max_delta) {
    const vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= max_delta || len < 1e-9f) return target;
    return current + d * (max_delta / len);
}
float move_towards(float current, float target, float max_delta);
vec3 lerp(vec3 a, vec3 b, float t);  // t clamped to [0, 1]
float lerp(float a, float b, float t);
float inverse_lerp(float a, float b, float v);
float angle(vec3 from, vec3 to);  // unsigned, degrees
inline float distance(vec3 a, vec3 b) { return glm::length(a - b); }
float clamp01(float v);
// Shortest signed difference between two angles, in (-180, 180].
float delta_angle(float current, float target);
float repeat(float t, float length);

}  // namespace fh
