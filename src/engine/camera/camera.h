#pragma once
// A view into the world: a perspective projection from the object's world pose, in the
// engine's left-handed space (looking along +Z, +Y up). Viewport points run 0..1 from the
// bottom-left of the camera's own rectangle; screen points are pixels from the bottom-left
// of the screen. Points carry, as z, their distance along the camera's forward axis.
#include <vector>

#include "engine/camera/ray.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };
FH_ENUM_NAMES(CameraClear, "Skybox", "SolidColor", "DepthOnly", "Nothing");

class Camera : public Component {
public:
    float field_of_view = 60;  // vertical, degrees
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000;
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0;
    // Normalised rectangle of the screen the camera draws into: x, y (bottom-left), width, height.
    vec4 rect{0, 0, 1, 1};
    int culling_mask = -1;  // layers drawn, one bit per layer
    CameraClear clear = CameraClear::Skybox;
    Color background_color{0.19f, 0.3f, 0.47f, 1};

    static void bind(Binding<Camera>& b);

    void on_enable();
    void on_disable();

    // The enabled camera on an active object tagged "MainCamera" (the first created when
    // there are several), or null.
    static Camera* main(World& world);
    // Enabled cameras on active objects, in creation order.
    static const std::vector<Camera*>& all(World& world);

    // Width over height of the camera's part of the screen.
    float aspect() const;
    // The camera's rectangle in pixels: x, y (bottom-left), width, height.
    vec4 pixel_rect() const;

    vec3 world_to_viewport_point(vec3 world) const;
    vec3 world_to_screen_point(vec3 world) const;
    vec3 viewport_to_world_point(vec3 viewport) const;
    vec3 screen_to_world_point(vec3 screen) const;
    vec3 screen_to_viewport_point(vec3 screen) const;
    vec3 viewport_to_screen_point(vec3 viewport) const;
    // Rays start on the near plane and run away from the camera through the point.
    Ray viewport_point_to_ray(vec2 viewport) const;
    Ray screen_point_to_ray(vec2 screen) const;

    // World to camera space (no scale), and camera space to clip space (x, y, z in -1..1 inside
    // the view volume, w the distance along the forward axis).
    mat4 world_to_camera_matrix() const;
    mat4 projection_matrix() const;
};

}  // namespace fh
