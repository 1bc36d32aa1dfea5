#pragma once
// The desk's keys and mouse buttons for play. Each frame, once the input is read, they work
// the game's own on-screen controls, found by object name, straight on the control: a picture
// or panel drawn over it never swallows a key, and the game sees the press its button makes.
//   "fire_button"   held down while Space or Left Ctrl is down
//   "zoom_button"   clicked by Z or the right mouse button
//   "pause_button"  clicked by Escape or P; while the game is paused the same keys click
//                   "resume_button"
//   "breath_button" held down while Shift is down
//   "medic_button", "air_strike_button", "rocket_button"   clicked by 1, 2 and 3
//   "zoom_slider"   moved a tenth of its range by each step of the mouse wheel
// In play (the fire button can be pressed) with the window focused the mouse is wanted for
// looking: the front end captures the pointer, and the left button then holds FIRE instead of
// touching the screen. Pause, panels, films, the menus and a lost focus all hide the fire
// button or the focus, so the pointer goes free again.
// A control that is missing, hidden or not interactable is left alone, as a finger finds it.
// Every front end goes through here: the window's keys, a headless script's `key` verb (both
// through the Input's keys) and a game controller (through the calls below).
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/world_system.h"

namespace fh {

class Button;

class DesktopControls : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::desk_keys;
    static constexpr std::string_view fire_button = "fire_button";
    static constexpr std::string_view zoom_button = "zoom_button";
    static constexpr std::string_view pause_button = "pause_button";
    static constexpr std::string_view resume_button = "resume_button";
    static constexpr std::string_view breath_button = "breath_button";
    static constexpr std::string_view zoom_slider = "zoom_slider";

    explicit DesktopControls(World& world) : WorldSystem(world) {}

    bool pause_on_focus_loss = true;

    // The window lost or regained the focus. Keys let go while away never arrive, so every
    // key is taken as released; with pause_on_focus_loss the game pauses at the next frame.
    void focus(bool gained);

    // The same actions for a front end without keys (a game controller), at the next frame.
    void hold_fire(bool down) { fire_held_ = down; }
    void press_scope() { scope_asked_ = true; }
    void press_pause() { pause_asked_ = true; }
    void hold_breath(bool down) { breath_held_ = down; }
    // Mouse wheel steps, away from the player positive.
    void scroll(float steps) { scrolled_ += steps; }

    // Play is on: the fire button can be pressed.
    bool in_play() const { return find_button(fire_button) != nullptr; }
    // Whether the pointer should be held for looking, as of the last frame.
    bool wants_mouse_capture() const { return wants_capture_; }
    // The front end holds the pointer (or lets it go). While held the mouse's primary button
    // stops standing in for a finger.
    void set_mouse_captured(bool on);
    bool mouse_captured() const { return captured_; }

    // The named button when it can be pressed now.
    Button* find_button(std::string_view name) const;

    void on_input() override;

private:
    void click(std::string_view name);
    void move_zoom_slider(float steps);
    // Holds the named button exactly while `down`; `holding` is the one held so far.
    void hold(Ref<Button>& holding, std::string_view name, bool down);

    bool fire_held_ = false, breath_held_ = false;  // by a controller
    bool scope_asked_ = false, pause_asked_ = false, focus_pause_ = false;
    bool focused_ = true, wants_capture_ = false, captured_ = false;
    float scrolled_ = 0;
    bool mouse_fires_ = false;  // the left button went down while the pointer was held
    Ref<Button> holding_fire_, holding_breath_;  // the buttons the keys hold down
};

}  // namespace fh
