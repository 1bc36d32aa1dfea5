/*
 * Maps points between world, viewport and screen space and builds the view and projection matrices
 * from the object's position and rotation, the field of view and the pixel rectangle. World and
 * viewport conversions undo each other because both use the same pair of slopes, the half height
 * and that times the aspect. Screen conversions go through viewport space. The results are
 * computed afresh on each call, so a changed field or screen size shows at once.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_system.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"

namespace fh {
namespace {

// Half the vertical view angle as a slope; kept away from 0 and 90 degrees so bad data
// gives a strange picture rather than infinities.
float half_height_slope(float fov) {
    // A NaN would pass straight through the clamp, so non-finite values are replaced by 60 first.
    // An angle of 90 gives a slope of 1: at depth 1 the view reaches one unit above and below the
    // axis.
    const float f = std::isfinite(fov) ? std::clamp(fov, 0.01f, 179.9f) : 60.f;
    return std::tan(glm::radians(f) * 0.5f);
}

// Points on the camera's own plane have no projection; nudge them just in front of it.
float safe_depth(float z) {
    constexpr float eps = 1e-6f;
    // The sign is kept so a point just behind the plane stays behind it; exactly 0 becomes +1e-6.
    return std::abs(z) < eps ? (z < 0 ? -eps : eps) : z;
}

}  // namespace

void Camera::bind(Binding<Camera>& b) {
    b.field("field_of_view", &Camera::field_of_view).range(0.01, 179.9);
    b.field("near_clip_plane", &Camera::near_clip_plane).range(0, 1e9);
    b.field("far_clip_plane", &Camera::far_clip_plane).range(0, 1e9);
    b.field("depth", &Camera::depth);
    b.field("rect", &Camera::rect);
    b.field("culling_mask", &Camera::culling_mask);
    b.field("clear", &Camera::clear);
    b.field("background_color", &Camera::background_color);
}

void Camera::on_enable() { world().system<CameraSystem>().add(*this); }
void Camera::on_disable() { world().system<CameraSystem>().remove(*this); }

Camera* Camera::main(World& world) {
    static const Name main_camera("MainCamera");
    // Disabled cameras and those on inactive objects are passed over, so a later tagged object can
    // still supply the answer.
    for (GameObject* o : world.find_all_with_tag(main_camera))
        for (Component* c : o->components())
            if (auto* camera = dynamic_cast<Camera*>(c); camera && camera->is_active_and_enabled()) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::all(World& world) { return world.system<CameraSystem>().cameras(); }

vec4 Camera::pixel_rect() const {
    const Screen& screen = world().system<Screen>();
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    // A rect of {0.5, 0, 0.5, 1} on an 800 by 600 screen gives {400, 0, 400, 600}.
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
    const vec4 r = pixel_rect();
    // An empty rectangle gives 1, which keeps the horizontal slope above zero for the divisions in
    // world_to_viewport_point.
    return r.z > 0 && r.w > 0 ? r.z / r.w : 1.f;
}

vec3 Camera::world_to_viewport_point(vec3 world) const {
    const Transform& t = transform();
    const vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float z = safe_depth(local.z);
    const float sy = half_height_slope(field_of_view), sx = sy * aspect();
    // With a slope of 1 both ways, local (1, 0, 2) lands at x = 0.5 + 0.5 * 1 / 2 = 0.75. The
    // returned z is the true depth, not the nudged one; when it is negative the point is behind
    // the camera and x and y come out mirrored.
    return {0.5f + 0.5f * local.x / (z * sx), 0.5f + 0.5f * local.y / (z * sy), local.z};
}

vec3 Camera::viewport_to_world_point(vec3 v) const {
    const Transform& t = transform();
    const float sy = half_height_slope(field_of_view), sx = sy * aspect();
    // Viewport x 0.75 at depth 2 and slope 1 gives (1.5 - 1) * 1 * 2 = 1 again. At depth 0 the
    // whole viewport collapses onto the camera's position.
    const vec3 local{(2 * v.x - 1) * sx * v.z, (2 * v.y - 1) * sy * v.z, v.z};
    return t.position() + t.rotation() * local;
}

vec3 Camera::viewport_to_screen_point(vec3 v) const {
    const vec4 r = pixel_rect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

vec3 Camera::screen_to_viewport_point(vec3 s) const {
    const vec4 r = pixel_rect();
    // A rectangle without width or height has no inverse, so that coordinate falls back to the
    // centre.
    return {r.z != 0 ? (s.x - r.x) / r.z : 0.5f, r.w != 0 ? (s.y - r.y) / r.w : 0.5f, s.z};
}

vec3 Camera::world_to_screen_point(vec3 world) const { return viewport_to_screen_point(world_to_viewport_point(world)); }
vec3 Camera::screen_to_world_point(vec3 screen) const { return viewport_to_world_point(screen_to_viewport_point(screen)); }

Ray Camera::viewport_point_to_ray(vec2 v) const {
    const Transform& t = transform();
    const float sy = half_height_slope(field_of_view), sx = sy * aspect();
    // Through the point at depth 1, so scaling by the near distance lands on the near plane.
    const vec3 through{(2 * v.x - 1) * sx, (2 * v.y - 1) * sy, 1};
    const quat q = t.rotation();
    const float near = std::max(near_clip_plane, 0.f);
    // The start uses the unnormalised vector, whose forward part is 1; a normalised one would fall
    // short of the near plane away from the centre.
    return {t.position() + q * (through * near), glm::normalize(q * through)};
}

Ray Camera::screen_point_to_ray(vec2 s) const {
    const vec3 v = screen_to_viewport_point({s, 0});
    return viewport_point_to_ray({v.x, v.y});
}

mat4 Camera::world_to_camera_matrix() const {
    const Transform& t = transform();
    return glm::inverse(glm::translate(mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

mat4 Camera::projection_matrix() const {
    // Going back from the slope gives the same limited angle that the point conversions use, so
    // drawing and picking agree.
    const float fov = 2 * std::atan(half_height_slope(field_of_view));
    // The near plane may be set to 0, which a perspective depth range cannot use, and equal planes
    // would divide by zero; hence the small minimum and a far plane at least 0.1% beyond it.
    const float near = std::max(near_clip_plane, 1e-4f);
    const float far = std::max(far_clip_plane, near * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect(), near, far);
}

FH_REGISTER_COMPONENT(Camera);

}  // namespace fh
