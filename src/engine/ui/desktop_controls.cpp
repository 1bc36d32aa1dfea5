#include "engine/ui/desktop_controls.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace fh {
namespace {

const Name space_key("space"), left_ctrl_key("left_ctrl"), z_key("z"), escape_key("escape"), p_key("p"),
    left_shift_key("left_shift"), right_shift_key("right_shift");
// The HUD's item buttons, which a held pointer cannot reach, on the number keys.
const struct {
    Name key;
    std::string_view button;
} item_keys[] = {{Name("1"), "medic_button"}, {Name("2"), "air_strike_button"}, {Name("3"), "rocket_button"}};
constexpr int left_mouse_button = 0, right_mouse_button = 1;

}  // namespace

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
    if (holding.get() == button) return;
    if (Button* was = holding.get()) was->hold_by_key(false);
    holding = Ref<Button>(button);
    if (button) button->hold_by_key(true);
}

void DesktopControls::move_zoom_slider(float steps) {
    GameObject* o = world().find(zoom_slider);
    Slider* slider = o && o->active_in_hierarchy() ? o->get_component<Slider>() : nullptr;
    if (!slider) return;
    const float lo = std::min(slider->min_value, slider->max_value), hi = std::max(slider->min_value, slider->max_value);
    slider->set_value(std::clamp(slider->value() + steps * (hi - lo) / 10, lo, hi));
}

void DesktopControls::focus(bool gained) {
    focused_ = gained;
    if (gained) return;
    world().system<Input>().release_keys();
    fire_held_ = breath_held_ = false;
    wants_capture_ = false;
    if (pause_on_focus_loss) focus_pause_ = true;
}

void DesktopControls::set_mouse_captured(bool on) {
    if (on == captured_) return;
    captured_ = on;
    Input& input = world().system<Input>();
    // A click that brought play back (a resume, a start) must not leave a finger down.
    if (on && input.get_mouse_button(left_mouse_button)) input.touch_cancel(Input::mouse_finger);
    input.set_mouse_as_touch(!on);
    mouse_fires_ = false;
}

void DesktopControls::on_input() {
    const Input& input = world().system<Input>();
    // Only a press made while the pointer is held fires: the click that resumed play does not.
    if (!captured_ || !input.get_mouse_button(left_mouse_button))
        mouse_fires_ = false;
    else if (input.get_mouse_button_down(left_mouse_button))
        mouse_fires_ = true;
    hold(holding_fire_, fire_button, input.get_key(space_key) || input.get_key(left_ctrl_key) || fire_held_ || mouse_fires_);
    hold(holding_breath_, breath_button, input.get_key(left_shift_key) || input.get_key(right_shift_key) || breath_held_);
    if (input.get_key_down(z_key) || input.get_mouse_button_down(right_mouse_button) || scope_asked_) click(zoom_button);
    for (const auto& item : item_keys)
        if (input.get_key_down(item.key)) click(item.button);
    if (scrolled_ != 0) move_zoom_slider(scrolled_);
    scrolled_ = 0;
    const bool toggle = input.get_key_down(escape_key) || input.get_key_down(p_key) || pause_asked_;
    // A pause button the game has locked (a film playing) is not pressed, as no finger could.
    if (toggle && find_button(pause_button))
        click(pause_button);
    else if (toggle)
        click(resume_button);
    else if (focus_pause_)
        click(pause_button);
    scope_asked_ = pause_asked_ = focus_pause_ = false;
    wants_capture_ = focused_ && in_play();
}

}  // namespace fh
