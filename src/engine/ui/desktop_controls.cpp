#include "engine/ui/desktop_controls.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace fh {
namespace {

const Name space_key("space"), left_ctrl_key("left_ctrl"), z_key("z"), escape_key("escape"), p_key("p");
constexpr int right_mouse_button = 1;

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

// The fire button is held exactly while a fire key is: a key held through a pause takes hold
// again when play comes back.
void DesktopControls::fire(bool down) {
    Button* button = down ? find_button(fire_button) : nullptr;
    if (holding_.get() == button) return;
    if (Button* was = holding_.get()) was->hold_by_key(false);
    holding_ = Ref<Button>(button);
    if (button) button->hold_by_key(true);
}

void DesktopControls::focus(bool gained) {
    if (gained) return;
    world().system<Input>().release_keys();
    fire_held_ = false;
    if (pause_on_focus_loss) focus_pause_ = true;
}

void DesktopControls::on_input() {
    const Input& input = world().system<Input>();
    fire(input.get_key(space_key) || input.get_key(left_ctrl_key) || fire_held_);
    if (input.get_key_down(z_key) || input.get_mouse_button_down(right_mouse_button) || scope_asked_) click(zoom_button);
    const bool toggle = input.get_key_down(escape_key) || input.get_key_down(p_key) || pause_asked_;
    // A pause button the game has locked (a film playing) is not pressed, as no finger could.
    if (toggle && find_button(pause_button))
        click(pause_button);
    else if (toggle)
        click(resume_button);
    else if (focus_pause_)
        click(pause_button);
    scope_asked_ = pause_asked_ = focus_pause_ = false;
}

}  // namespace fh
