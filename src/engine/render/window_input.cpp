/*
 * Forwards window callbacks to the world's Input, Screen and AudioSystem and to the desktop
 * controls. Two pieces of state last between calls: the focus flag, which follow_capture combines
 * with the controls' wish for the mouse, and the map from device fingers to small ids, which a
 * finger enters on touch down and leaves on touch up.
 */
#include "engine/render/window_input.h"

#include "engine/audio/audio_system.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/desktop_settings.h"

namespace fh {

WindowInput::WindowInput(World& world) : world_(world), controls_(world.system<DesktopControls>()) {}

void WindowInput::on_resize(int w, int h) {
    // A zero or negative size is ignored, so Screen keeps its previous one.
    if (w > 0 && h > 0) world_.system<Screen>().set_size(w, h);
}

void WindowInput::on_focus(bool gained) {
    focused_ = gained;
    controls_.focus(gained);
    // Another window in front: the game goes quiet, unless the player wants to hear it.
    const bool mute = !gained && world_.system<DesktopSettings>().on(DesktopSetting::MuteInBackground);
    world_.system<AudioSystem>().master_volume = mute ? 0.f : 1.f;
}

void WindowInput::on_key(std::string_view name, bool down) {
    Input& input = world_.system<Input>();
    if (down)
        input.key_down(Name(name));
    else
        input.key_up(Name(name));
}

void WindowInput::on_mouse_move(vec2 position) { world_.system<Input>().mouse_move(position); }

void WindowInput::on_mouse_motion(vec2 counts) { world_.system<Input>().mouse_relative(counts); }

void WindowInput::follow_capture(Window& window) {
    const bool want = focused_ && controls_.wants_mouse_capture();
    // Acts only on a change. Losing focus makes `want` false, so the next call frees the pointer
    // even while the controls still ask for it.
    if (want == window.mouse_captured()) return;
    window.set_mouse_captured(want);
    controls_.set_mouse_captured(want);
}

void WindowInput::on_mouse_button(int button, bool down, vec2 position) {
    Input& input = world_.system<Input>();
    // The position goes in first, so the press or release happens where the button event says, not
    // at the last reported move.
    input.mouse_move(position);
    if (down)
        input.mouse_down(button);
    else
        input.mouse_up(button);
}

int WindowInput::finger_id(long long device_finger, bool allocate) {
    if (auto it = fingers_.find(device_finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    auto in_use = [this](int id) {
        for (const auto& [device, used] : fingers_)
            if (used == id) return true;
        return false;
    };
    // Takes the lowest free id: with 0 and 1 held, lifting 0 and touching again gives 0, while the
    // other finger keeps 1.
    int id = 0;
    while (in_use(id)) ++id;
    fingers_.emplace(device_finger, id);
    return id;
}

void WindowInput::on_touch_down(long long finger, vec2 position) {
    world_.system<Input>().touch_down(finger_id(finger, true), position);
}

void WindowInput::on_touch_move(long long finger, vec2 position) {
    const int id = finger_id(finger, false);
    if (id >= 0) world_.system<Input>().touch_move(id, position);
}

void WindowInput::on_touch_up(long long finger, vec2 position) {
    const int id = finger_id(finger, false);
    // A finger with no recorded touch down is dropped.
    if (id < 0) return;
    world_.system<Input>().touch_up(id, position);
    fingers_.erase(finger);
}

}  // namespace fh
