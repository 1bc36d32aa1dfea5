/*
 * Plays the on-screen controls from keys, mouse and pad. Each on_input() first settles the pad,
 * wheel and mouse state, then turns the inputs bound to each action into holds and clicks on
 * buttons found by name, and into steps of the zoom slider. pressed() and held() read that settled
 * state, so the order inside on_input() matters. focus() and pad_button() mostly leave flags and
 * queues for the next pass. While listening_ is set every action reads as up, and first_pressed()
 * still reports the raw input.
 */
#include "engine/ui/desktop_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace fh {
namespace {

constexpr int left_mouse_button = 0;
// The position is the mouse button's number, used as the index in the loops below, so "mouse_left"
// has to stay at left_mouse_button.
constexpr std::string_view mouse_inputs[] = {"mouse_left", "mouse_right", "mouse_middle"};
// The HUD's item buttons, which a held pointer cannot reach.
const struct {
    DeskAction action;
    std::string_view button;
} item_buttons[] = {{DeskAction::MedicKit, "medic_button"},
                    {DeskAction::AirStrike, "air_strike_button"},
                    {DeskAction::Rocket, "rocket_button"}};

bool contains(const std::vector<std::string>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// Looked up afresh on each call; a button that is hidden or not interactable counts as absent, so
// clicks on it do nothing and a hold on it is let go.
Button* DesktopControls::find_button(std::string_view name) const {
    GameObject* o = world().find(name);
    if (!o || !o->active_in_hierarchy()) return nullptr;
    auto* button = o->get_component<Button>();
    return button && button->is_interactable() ? button : nullptr;
}

void DesktopControls::click(std::string_view name) {
    if (Button* b = find_button(name)) b->click();
}

// A held button is held exactly while its key is: a key held through a pause takes hold again
// when play comes back.
void DesktopControls::hold(Ref<Button>& holding, std::string_view name, bool down) {
    Button* button = down ? find_button(name) : nullptr;
    // Nothing to do while the same button stays held or none is wanted, so hold_by_key() is called
    // only on a change.
    if (holding.get() == button) return;
    if (Button* was = holding.get()) was->hold_by_key(false);
    holding = Ref<Button>(button);
    if (button) button->hold_by_key(true);
}

void DesktopControls::move_zoom_slider(float steps) {
    GameObject* o = world().find(zoom_slider);
    Slider* slider = o && o->active_in_hierarchy() ? o->get_component<Slider>() : nullptr;
    if (!slider) return;
    // The slider's ends may be given in either order, but std::clamp needs the lower one first.
    // One step is a tenth of the range: from 2 on a slider of 1 to 5, two steps give 2 + 2 * 4 /
    // 10 = 2.8.
    const float lo = std::min(slider->min_value, slider->max_value), hi = std::max(slider->min_value, slider->max_value);
    slider->set_value(std::clamp(slider->value() + steps * (hi - lo) / 10, lo, hi));
}

void DesktopControls::focus(bool gained) {
    focused_ = gained;
    if (gained) return;
    world().system<Input>().release_keys();
    // Pad inputs are queued as released, so they leave pad_held_ in the next on_input().
    for (const std::string& in : pad_held_) pad_pending_up_.push_back(in);
    wants_capture_ = false;
    if (pause_on_focus_loss) focus_pause_ = true;
}

void DesktopControls::set_mouse_captured(bool on) {
    // A repeated call stops here, since going on would clear mouse_fires_ in the middle of a held
    // shot.
    if (on == captured_) return;
    captured_ = on;
    Input& input = world().system<Input>();
    // A click that brought play back (a resume, a start) must not leave a finger down.
    if (on && input.get_mouse_button(left_mouse_button)) input.touch_cancel(Input::mouse_finger);
    input.set_mouse_as_touch(!on);
    mouse_fires_ = false;
}

void DesktopControls::pad_button(std::string_view input, bool down) {
    (down ? pad_pending_down_ : pad_pending_up_).emplace_back(input);
}

bool DesktopControls::input_down(std::string_view in) const {
    const Input& input = world().system<Input>();
    switch (DeskBindings::kind_of(in)) {
        case InputKind::Pad: return contains(pad_down_, in);
        case InputKind::Mouse:
            if (in == "wheel_up") return scrolled_now_ > 0;
            if (in == "wheel_down") return scrolled_now_ < 0;
            for (int b = 0; b < 3; ++b)
                if (in == mouse_inputs[b])
                    // The left button stands in for a finger unless the pointer is held.
                    return b == left_mouse_button ? mouse_fires_ && input.get_mouse_button_down(b)
                                                  : input.get_mouse_button_down(b);
            return false;
        case InputKind::Key: return input.get_key_down(Name(in));
    }
    return false;
}

bool DesktopControls::input_held(std::string_view in) const {
    const Input& input = world().system<Input>();
    switch (DeskBindings::kind_of(in)) {
        case InputKind::Pad: return contains(pad_held_, in);
        case InputKind::Mouse:
            // The wheel has no held state of its own, so it counts as held just for the pass in
            // which it turned.
            if (in.starts_with("wheel_")) return input_down(in);
            for (int b = 0; b < 3; ++b)
                if (in == mouse_inputs[b]) return b == left_mouse_button ? mouse_fires_ : input.get_mouse_button(b);
            return false;
        case InputKind::Key: return input.get_key(Name(in));
    }
    return false;
}

bool DesktopControls::pressed(DeskAction action) const {
    if (listening_) return false;
    for (const std::string& in : world().system<DeskBindings>().inputs(action))
        if (input_down(in)) return true;
    return false;
}

bool DesktopControls::held(DeskAction action) const {
    if (listening_) return false;
    for (const std::string& in : world().system<DeskBindings>().inputs(action))
        if (input_held(in)) return true;
    return false;
}

// When several inputs go down together, a key wins over a mouse button, then the wheel, then the
// pad. The left button is read directly here, so it counts even when mouse_fires_ is false.
std::string DesktopControls::first_pressed() const {
    const Input& input = world().system<Input>();
    if (Name key = input.first_key_down(); !key.empty()) return key.str();
    for (int b = 0; b < 3; ++b)
        if (input.get_mouse_button_down(b)) return std::string(mouse_inputs[b]);
    if (scrolled_now_ != 0) return scrolled_now_ > 0 ? "wheel_up" : "wheel_down";
    return pad_down_.empty() ? std::string() : pad_down_.front();
}

void DesktopControls::on_input() {
    const Input& input = world().system<Input>();
    pad_down_.clear();
    for (std::string& in : pad_pending_down_) {
        if (!contains(pad_held_, in)) pad_held_.push_back(in);
        if (!contains(pad_down_, in)) pad_down_.push_back(std::move(in));
    }
    // Releases come after presses, so a tap that began and ended between two passes still shows in
    // pad_down_ for this one, though it is no longer held.
    for (const std::string& in : pad_pending_up_) std::erase(pad_held_, in);
    pad_pending_down_.clear();
    pad_pending_up_.clear();
    // The travel is taken over and zeroed, so each turn of the wheel counts in one pass only.
    scrolled_now_ = scrolled_;
    scrolled_ = 0;
    // Only a press made while the pointer is held fires: the click that resumed play does not.
    if (!captured_ || !input.get_mouse_button(left_mouse_button))
        mouse_fires_ = false;
    else if (input.get_mouse_button_down(left_mouse_button))
        mouse_fires_ = true;

    hold(holding_fire_, fire_button, held(DeskAction::Fire));
    hold(holding_breath_, breath_button, held(DeskAction::Breath));
    if (pressed(DeskAction::Scope)) click(zoom_button);
    for (const auto& item : item_buttons)
        if (pressed(item.action)) click(item.button);
    // The wheel moves the zoom by its steps; a key or button by one.
    float zoom = 0;
    const DeskBindings& bindings = world().system<DeskBindings>();
    for (DeskAction a : {DeskAction::ZoomIn, DeskAction::ZoomOut}) {
        const float sign = a == DeskAction::ZoomIn ? 1.f : -1.f;
        // This loop reads the inputs without pressed(), to know which one it was, so it needs its
        // own check of listening_.
        if (listening_) break;
        for (const std::string& in : bindings.inputs(a)) {
            if (!input_down(in)) continue;
            // With the wheel bound to ZoomOut and scrolled_now_ at -2, this adds -1 * 2 = -2. The
            // first input found down settles the action; zooming in and out together cancel.
            zoom += sign * (in.starts_with("wheel_") ? std::abs(scrolled_now_) : 1.f);
            break;
        }
    }
    if (zoom != 0) move_zoom_slider(zoom);
    // One action serves both ways: it pauses when the pause button can be clicked and otherwise
    // tries resume. A lost focus can only pause, and gives way to the action when both come in one
    // pass.
    const bool toggle = pressed(DeskAction::Pause);
    // A pause button the game has locked (a film playing) is not pressed, as no finger could.
    if (toggle && find_button(pause_button))
        click(pause_button);
    else if (toggle)
        click(resume_button);
    else if (focus_pause_)
        click(pause_button);
    // Cleared even when no pause button could be clicked, so an old focus loss does not pause play
    // later.
    focus_pause_ = false;
    // Asked last, after the clicks that may pause or resume play.
    wants_capture_ = focused_ && in_play();
}

}  // namespace fh
