#include "weapon/mouse_look.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/desktop_settings.h"
#include "engine/ui/event_system.h"
#include "level/array_start_pos.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "weapon/gun.h"

namespace fh {

namespace {

// Written out rather than std::clamp: layout data may give min > max, which must stay defined.
float clamp_to(float v, float lo, float hi) {
    // The lower bound is tested first, so with lo 10 and hi 0 a value of 5 gives 10 and a value of
    // 20 gives 0.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}


}  // namespace

// The player's own sensitivity (one for the open view, one through the scope) and vertical
// inversion, from the settings panel.
vec2 MouseLook::player_gain() const {
    const DesktopSettings& settings = world().system<DesktopSettings>();
    const float g = DesktopSettings::gain(
        settings.value(Gun::Zooming ? DesktopSetting::ScopeSensitivity : DesktopSetting::LookSensitivity));
    return {g, settings.on(DesktopSetting::InvertLook) ? -g : g};
}

void MouseLook::bind(Binding<MouseLook>& b) {
    b.field("axes", &MouseLook::axes)
        .field("sensitivityX", &MouseLook::sensitivityX)
        .field("sensitivityY", &MouseLook::sensitivityY)
        .field("minimumX", &MouseLook::minimumX)
        .field("maximumX", &MouseLook::maximumX)
        .field("minimumY", &MouseLook::minimumY)
        .field("maximumY", &MouseLook::maximumY)
        .field("noiseX", &MouseLook::noiseX)
        .field("noiseY", &MouseLook::noiseY)
        .field("start_x_rot_value", &MouseLook::start_x_rot_value)
        .field("start_y_rot_value", &MouseLook::start_y_rot_value)
        .field("slider_obj", &MouseLook::slider_obj)
        .field("CanCallItToCenetr", &MouseLook::CanCallItToCenetr);
}

void MouseLook::start() {
    if (GameObject* env = world().find_with_tag(tag::env))
        if (const array_start_pos* layout = env->get_component<array_start_pos>()) {
            maximumX = layout->rot_x_limits.x;
            minimumX = layout->rot_x_limits.y;
            start_x_rot_value = layout->rot_x_limits.z;
        }
    x_max_limit = maximumX;
    x_min_limit = minimumX;
    y_min_limit = minimumY;
    y_max_limit = maximumY;
    if (GameObject* hud = world().find_with_tag(tag::ingamegui)) gui_script = hud->get_component<InGameGUI>();
}

// Without a HUD (a bare test scene) the look counts as in play.
bool MouseLook::look_paused() const {
    const InGameGUI* gui = gui_script.get();
    return CanCallItToCenetr || (gui && gui->Mode != 0);
}

void MouseLook::fixed_update() {
    if (look_paused()) return;
    const float step = time().fixed_delta;
    if (!is_flag_ignore_limit) {
        start_turn(step);
        return;
    }
    touch_look(step);
}

// Near the centre of the view a turn of a degrees moves the picture by tan(a) / tan(fov / 2)
// of half its width, so keeping that speed through the scope scales the turn by the ratio of
// the two half-angle tangents.
float MouseLook::scope_scale() const {
    const Camera* cam = Camera::main(world());
    if (!Gun::Zooming || !cam) return 1;
    const float open = std::tan(glm::radians(Gun::unzoomed_fov / 2));
    return std::abs(std::tan(glm::radians(cam->field_of_view / 2))) / open;
}

void MouseLook::update() {
    const Input* input = world().find_system<Input>();
    if (!input) return;
    const vec2 counts = input->mouse_motion();
    const bool smoothing = world().system<DesktopSettings>().on(DesktopSetting::MouseSmoothing);
    // With smoothing a turn carries on after the mouse stops; a touch drag smooths on its own.
    if (counts == vec2(0) && !(smoothing && mouse_settling_)) return;
    // Motion made while the look is held (the start turn, a charge, a pause) is dropped.
    if (look_paused() || !is_flag_ignore_limit) return;
    const vec2 gain = player_gain() * degrees_per_count * scope_scale();
    rotationXtemp += counts.x * gain.x;
    rotationYtemp += counts.y * gain.y;
    clamp_targets();
    if (smoothing) {
        // Smoothing for those who want it: a short lag in real time, the same at any frame rate.
        const float k = 1 - std::exp(-static_cast<float>(time().unscaled_delta) / 0.04f);
        rotationX += (rotationXtemp - rotationX) * k;
        rotationY += (rotationYtemp - rotationY) * k;
        mouse_settling_ = std::abs(rotationXtemp - rotationX) + std::abs(rotationYtemp - rotationY) > 1e-4f;
    } else {
        rotationX = rotationXtemp;
        rotationY = rotationYtemp;
    }
    rotationY = clamp_to(rotationY, minimumY, maximumY);
    rotationX = clamp_to(rotationX, minimumX, maximumX);
    turn_towards(-rotationY, rotationX, 1);
}

void MouseLook::start_turn(float step) {
    // The target moves at 300 degrees per second: with a step of 0.02 that is 6 degrees, so a
    // start 90 degrees away is reached in 15 steps.
    rotationXtemp = move_towards(rotationXtemp, start_x_rot_value, 300 * step);
    rotationYtemp = move_towards(rotationYtemp, start_y_rot_value, 300 * step);
    smooth();
    turn_towards(rotationY, rotationX, step * 15);
    // Exact comparison works because move_towards lands on its goal instead of passing it. Yaw
    // alone ends the turn, even if pitch is still on its way.
    if (rotationXtemp == start_x_rot_value) end_start_turn();
}

void MouseLook::end_start_turn() {
    is_flag_ignore_limit = true;
    maximumX = x_max_limit;
    minimumX = x_min_limit;
    minimumY = y_min_limit;
    maximumY = y_max_limit;
}

// Touch look turns towards (pitch -rotationY, yaw rotationX); taking both from the view keeps
// it from swinging back to where it was before. A start turn not yet done would pull the view
// back to the start direction, so it ends here.
void MouseLook::carry_on_from_view() {
    const vec3 e = euler_angles(transform().rotation());
    if (!is_flag_ignore_limit) end_start_turn();
    // Euler angles above 180 are folded to negative ones to suit signed limits: a yaw of 350
    // becomes -10. Target and smoothed value are set alike, leaving no gap for smooth() to close.
    rotationX = rotationXtemp = e.y > 180 ? e.y - 360 : e.y;
    rotationY = rotationYtemp = -(e.x > 180 ? e.x - 360 : e.x);
    CanCallItToCenetr = false;
}

void MouseLook::touch_look(float step) {
    const Input* input = world().find_system<Input>();
    if (input && input->touch_count() > 0) {
        const EventSystem* events = world().find_system<EventSystem>();
        const GameObject* selected = events ? events->current_selected_game_object() : nullptr;
        const bool on_slider = selected && selected == slider_obj.get();
        for (const Touch& touch : input->touches()) {
            if (touch.phase != TouchPhase::Moved) continue;
            // Dragging the zoom slider must not swing the view; a second finger still aims.
            if (on_slider && input->touch_count() == 1) return;
            if (axes != RotationAxes::MouseXAndY) continue;
            // Sensitivity follows the field of view, so a zoomed view turns less for the same
            // drag: 60 gives about 0.071 and 15 about 0.018. With a main camera present, this
            // replaces the configured values.
            if (const Camera* cam = Camera::main(world())) sensitivityX = sensitivityY = cam->field_of_view / 850;
            const float t = static_cast<float>(time().now);
            noisedeltaX = drift(noisedeltaX, noiseX, std::cos(t));
            noisedeltaY = drift(noisedeltaY, noiseY, std::sin(t));
            const vec2 gain = player_gain();
            rotationXtemp += touch.delta_position.x * sensitivityX * sensitivity * gain.x + noisedeltaX;
            rotationYtemp += touch.delta_position.y * sensitivityY * sensitivity * gain.y + noisedeltaY;
            // Runs once for each moved touch, so two moving fingers smooth and turn twice in a
            // step, and a resting finger leaves the view still.
            smooth();
            turn_towards(-rotationY, rotationX, step * 9);
        }
    }
    clamp_targets();
}

float MouseLook::drift(float current, float strength, float wave) {
    const float r = static_cast<float>(random().range_int(-10, 10));
    // Eases the sway by a hundredth of the way to a random goal. With strength 1, wave 1 and r 5
    // the goal is 1, so from 0 at normal speed it becomes 0.01; at time scale 0 it does not
    // change.
    return current + time().scale * (strength * wave * r / 5 - current) / 100;
}

void MouseLook::smooth() {
    const float scale = time().scale;
    // Closes a third of the gap at normal speed: from 0 towards 30 it goes to 10, then about 16.7.
    // Slow motion shortens the move in proportion.
    rotationX += scale * (rotationXtemp - rotationX) / 3;
    rotationY += scale * (rotationYtemp - rotationY) / 3;
    rotationY = clamp_to(rotationY, minimumY, maximumY);
    rotationX = clamp_to(rotationX, minimumX, maximumX);
}

void MouseLook::turn_towards(float pitch, float yaw, float fraction) {
    Transform& t = transform();
    t.set_rotation(slerp(t.rotation(), euler(pitch, yaw, 0), fraction));
}

void MouseLook::clamp_targets() {
    // Without this, dragging past a limit would pile up in the target, and the player would have
    // to drag all of it back before the view moved again.
    rotationXtemp = clamp_to(rotationXtemp, x_min_limit, x_max_limit);
    rotationYtemp = clamp_to(rotationYtemp, y_min_limit, y_max_limit);
}

FH_REGISTER_COMPONENT(MouseLook);

}  // namespace fh
