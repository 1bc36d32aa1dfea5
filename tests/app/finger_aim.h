#pragma once
// Aiming as a player aims: a finger put down on the open field and dragged until the view
// rests on a point, the way the autoplay pilot turns it. For tests that must hit one thing.
#include <cmath>
#include <functional>

#include "engine/camera/camera.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace fh {

// Drags until the centre of the view lies within `tolerance` degrees of the point and `done`
// (when given) agrees, calling `frame` for each frame; false when ten seconds were not enough.
// The finger is lifted either way.
inline bool drag_view_onto(World& world, vec3 point, int finger, const std::function<void()>& frame,
                           const std::function<bool()>& done = {}, float tolerance = 0.15f) {
    Input& input = world.system<Input>();
    const Screen& screen = world.system<Screen>();
    const vec2 home(screen.width() * 0.35f, screen.height() * 0.5f);
    vec2 at = home;
    input.touch_down(finger, at);
    frame();
    for (int i = 0; i < 60 * 10; ++i) {
        const Camera* camera = Camera::main(world);
        const Transform& view = camera->transform();
        const vec3 local = view.inverse_transform_direction(point - view.position());
        const float yaw = glm::degrees(std::atan2(local.x, local.z));
        const float pitch = glm::degrees(std::atan2(local.y, std::hypot(local.x, local.z)));
        if (std::abs(yaw) < tolerance && std::abs(pitch) < tolerance && (!done || done())) {
            input.touch_up(finger, at);
            return true;
        }
        // The view trails the finger by about a fifth of the way a frame, and only while it
        // moves: a little back and forth keeps it moving.
        const float per_pixel = camera->field_of_view / 850.f;
        at += vec2(yaw, pitch) * (0.19f / per_pixel) + vec2(i % 2 ? 0.01f : -0.01f, 0);
        if (at.x < 40 || at.y < 40 || at.x > screen.width() * 0.7f || at.y > screen.height() - 40) {
            input.touch_up(finger, at);
            frame();
            at = home;
            input.touch_down(finger, at);
        } else {
            input.touch_move(finger, at);
        }
        frame();
    }
    input.touch_up(finger, at);
    return false;
}

}  // namespace fh
