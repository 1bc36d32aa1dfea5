#pragma once
// The desk's keys, mouse buttons and controller buttons for play, as the player bound them
// (DeskBindings; the defaults in brackets). Each frame, once the input is read, they work the
// game's own on-screen controls, found by object name, straight on the control: a picture or
// panel drawn over it never swallows a key, and the game sees the press its button makes.
//   fire        holds "fire_button" down                      (Space, Left Ctrl, left button, RT)
//   scope       clicks "zoom_button"                          (Z, right button, LT)
//   breath      holds "breath_button" down                    (Shift, LB)
//   zoom in/out moves "zoom_slider" a tenth of its range      (= and -, the wheel, d-pad up/down)
//   medic kit, air strike, rocket  click "medic_button", "air_strike_button", "rocket_button"
//                                                             (1, 2, 3; B, X, Y)
//   pause       clicks "pause_button"; while the game is paused "resume_button"
//                                                             (Escape, P, Start, Back)
//   shop        reported by shop_pressed() for the legacy shop (B, RB)
// In play (the fire button can be pressed) with the window focused the mouse is wanted for
// looking: the front end captures the pointer, and the left button then holds FIRE instead of
// touching the screen. Pause, panels, films, the menus and a lost focus all hide the fire
// button or the focus, so the pointer goes free again.
// A control that is missing, hidden or not interactable is left alone, as a finger finds it.
// Every front end goes through here: the window's keys, a headless script's `key` verb (both
// through the Input's keys) and a game controller (through the calls below).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/services/desk_bindings.h"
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

    // A controller button went down or up ("pad_a", "pad_right_trigger"), for the next frame.
    void pad_button(std::string_view input, bool down);
    // Mouse wheel steps, away from the player positive.
    void scroll(float steps) { scrolled_ += steps; }

    // Whether an action's input went down this frame, or is held.
    bool pressed(DeskAction action) const;
    bool held(DeskAction action) const;
    bool shop_pressed() const { return pressed(DeskAction::Shop); }
    // The first input that went down this frame, by its binding name, for a panel that waits
    // for the player to press a new one; empty when none did.
    std::string first_pressed() const;
    // While a panel waits for a new input, the actions do nothing.
    void set_listening(bool on) { listening_ = on; }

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

    bool input_down(std::string_view input) const;
    bool input_held(std::string_view input) const;

    std::vector<std::string> pad_held_, pad_down_, pad_pending_down_, pad_pending_up_;
    bool focus_pause_ = false, listening_ = false;
    bool focused_ = true, wants_capture_ = false, captured_ = false;
    float scrolled_ = 0, scrolled_now_ = 0;
    bool mouse_fires_ = false;  // the left button went down while the pointer was held
    Ref<Button> holding_fire_, holding_breath_;  // the buttons the keys hold down
};

}  // namespace fh
