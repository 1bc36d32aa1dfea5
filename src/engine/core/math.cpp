/*
 * Builds, reads and blends rotations, and adds small helpers for scalars and vectors. Angles are
 * degrees at the interface and become radians only around the GLM and standard library calls.
 * Near-zero lengths and rounding past the range of acos or asin are handled before they can
 * produce NaN in the spots where they are checked.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace fh {
namespace {

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // Rounding can land on 360 exactly for tiny negatives.
    return r >= 360.f ? 0.f : r;
}

}  // namespace

quat angle_axis(float degrees, vec3 ax) { return glm::angleAxis(glm::radians(degrees), glm::normalize(ax)); }

quat euler(vec3 d) {
    // The rightmost factor acts first, so Z is applied before X and X before Y.
    return angle_axis(d.y, axis::up) * angle_axis(d.x, axis::right) * angle_axis(d.z, axis::forward);
}

vec3 euler_angles(quat q) {
    // m[col][row]; the rotation is Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this product the element is -sin(x), which gives X directly. asin covers only -90 to 90,
    // so other inputs come back as an equal rotation: (100, 0, 0) reads as (80, 180, 180).
    const float m12 = m[2][1];  // row 1, col 2
    const float sx = std::clamp(-m12, -1.f, 1.f);
    float x, y, z;
    // Both atan2 calls below use terms scaled by cos(x), which fade to nothing near the poles.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);  // row 0 col 2, row 2 col 2
        z = std::atan2(m[0][1], m[1][1]);  // row 1 col 0, row 1 col 1
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // For example, (90, 30, 10) reads back as (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

quat look_rotation(vec3 forward, vec3 up) {
    if (glm::length(forward) < 1e-6f) return identity_rotation;
    const vec3 z = glm::normalize(forward);
    vec3 x = glm::cross(up, z);
    // When up is parallel to forward the cross product vanishes, so another axis that is not
    // parallel to forward stands in.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? axis::up : axis::right, z);
    x = glm::normalize(x);
    const vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle(quat a, quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of range.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

quat rotate_towards(quat from, quat to, float max_degrees) {
    const float total = angle(from, to);
    if (total < 1e-4f) return to;
    // With 40 degrees to go and a limit of 10, t is 0.25; with 5 to go it is capped at 1, so the
    // target is not overshot. The early return avoids dividing by zero.
    return slerp(from, to, std::min(1.f, max_degrees / total));
}

quat slerp(quat a, quat b, float t) {
    t = clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;  // take the short way round
    return glm::normalize(glm::slerp(a, b, t));
}

quat from_to_rotation(vec3 from, vec3 to) {
    const vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return identity_rotation;
    // Opposite vectors have no unique axis, so any perpendicular one will do for the half turn.
    // The second try covers a vector along X.
    if (d < -0.999999f) {
        vec3 ax = glm::cross(axis::right, a);
        if (glm::length(ax) < 1e-6f) ax = glm::cross(axis::up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(ax));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

float move_towards(float current, float target, float max_delta) {
    // Lands exactly on the target instead of stepping past it.
    if (std::abs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

vec3 lerp(vec3 a, vec3 b, float t) { return a + (b - a) * clamp01(t); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Equal ends give 0 rather than a division by zero. Reversed ends work too: from 10 to 0, the
// value 4 gives 0.6.
float inverse_lerp(float a, float b, float v) { return a == b ? 0.f : clamp01((v - a) / (b - a)); }

float angle(vec3 from, vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denom, -1.f, 1.f)));
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// floor rounds down, so negatives wrap upward: -90 over 360 gives 270. The clamp catches rounding
// at the ends.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }

// From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

}  // namespace fh
