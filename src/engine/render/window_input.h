#pragma once
// Carries a window's events into a runtime: the mouse and real fingers become the engine's
// touches (the mouse through Input's mouse-as-touch), keys and mouse buttons arrive by name
// and number (the desk controls read them from there), a captured mouse's motion arrives as
// raw counts for the look, and the Screen follows the drawable size.
#include <unordered_map>

#include "engine/render/gamepad_controls.h"
#include "engine/render/window.h"
#include "engine/ui/desktop_controls.h"

namespace fh {

class World;

class WindowInput : public WindowEvents {
public:
    explicit WindowInput(World& world);

    DesktopControls& controls() { return controls_; }
    GamepadControls& gamepad() { return gamepad_; }
    bool quit_requested() const { return quit_; }
    bool focused() const { return focused_; }
    // After each frame: holds the window's pointer while the game wants the mouse for looking,
    // and lets it go otherwise.
    void follow_capture(Window& window);

    void on_quit() override { quit_ = true; }
    void on_resize(int drawable_width, int drawable_height) override;
    void on_focus(bool gained) override;
    void on_key(std::string_view name, bool down) override;
    void on_mouse_move(vec2 position) override;
    void on_mouse_motion(vec2 counts) override;
    void on_mouse_wheel(float steps) override { controls_.scroll(steps); }
    void on_mouse_button(int button, bool down, vec2 position) override;
    void on_touch_down(long long finger, vec2 position) override;
    void on_touch_move(long long finger, vec2 position) override;
    void on_touch_up(long long finger, vec2 position) override;
    void on_gamepad_axis(GamepadAxis axis, float value) override { gamepad_.axis(axis, value); }
    void on_gamepad_button(GamepadButton button, bool down) override { gamepad_.button(button, down); }
    void on_gamepad_removed() override { gamepad_.release(); }

private:
    // Small, stable finger ids for the game, reused once a finger lifts.
    int finger_id(long long device_finger, bool allocate);

    World& world_;
    DesktopControls& controls_;
    GamepadControls gamepad_{world_, controls_};
    std::unordered_map<long long, int> fingers_;
    bool quit_ = false;
    bool focused_ = true;
};

}  // namespace fh
