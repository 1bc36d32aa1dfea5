#pragma once
// Keyboard and mouse shortcuts for playing at a desk. They press the game's own on-screen
// buttons, found by object name, with a touch of their own at the button's centre, so the
// game sees exactly what a finger would do:
//   "fire_button"  held while Space or Left Ctrl is down
//   "zoom_button"  tapped by Z or the right mouse button
//   "pause_button" tapped by Escape or P, and clicked when the window loses focus (while
//                  pause_on_focus_loss is on)
// A button that is missing, inactive or not interactable is left alone.
#include <string_view>

#include "engine/core/math.h"

namespace fh {

class Button;
class World;

class DesktopControls {
public:
    static constexpr std::string_view fire_button = "fire_button";
    static constexpr std::string_view zoom_button = "zoom_button";
    static constexpr std::string_view pause_button = "pause_button";
    // Finger ids of the shortcut touches, clear of the mouse's and the real fingers'.
    static constexpr int fire_finger = -101, zoom_finger = -102, pause_finger = -103;

    explicit DesktopControls(World& world) : world_(world) {}

    bool pause_on_focus_loss = true;

    // True when the key is one of the shortcuts (it still reaches the game as a key).
    bool key(std::string_view name, bool down);
    // 1: the right button.
    bool mouse_button(int button, bool down);
    void focus(bool gained);

    // The named button when it can be pressed now, and its centre in screen pixels.
    Button* find_button(std::string_view name, vec2* centre = nullptr) const;

private:
    void tap(std::string_view button, int finger);

    World& world_;
    int fire_keys_ = 0;  // fire shortcut keys held
    bool fire_touching_ = false;
    vec2 fire_at_{0};
};

}  // namespace fh
