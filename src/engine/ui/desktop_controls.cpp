#include "engine/render/desktop_controls.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace fh {

Button* DesktopControls::find_button(std::string_view name, vec2* centre) const {
    GameObject* o = world_.find(name);
    if (!o || !o->active_in_hierarchy()) return nullptr;
    auto* button = o->get_component<Button>();
    if (!button || !button->is_interactable()) return nullptr;
    if (centre) {
        const RectTransform* rt = o->get_component<RectTransform>();
        if (!rt) return nullptr;
        *centre = rt->screen_rect().center();
    }
    return button;
}

void DesktopControls::tap(std::string_view name, int finger) {
    vec2 at;
    if (!find_button(name, &at)) return;
    // The input holds the lift back a frame, so the press is seen first.
    Input& input = world_.system<Input>();
    input.touch_down(finger, at);
    input.touch_up(finger, at);
}

bool DesktopControls::key(std::string_view name, bool down) {
    if (name == "space" || name == "left_ctrl") {
        fire_keys_ = std::max(0, fire_keys_ + (down ? 1 : -1));
        Input& input = world_.system<Input>();
        if (fire_keys_ > 0 && !fire_touching_) {
            if (find_button(fire_button, &fire_at_)) {
                input.touch_down(fire_finger, fire_at_);
                fire_touching_ = true;
            }
        } else if (fire_keys_ == 0 && fire_touching_) {
            input.touch_up(fire_finger, fire_at_);
            fire_touching_ = false;
        }
        return true;
    }
    if (name == "z") {
        if (down) tap(zoom_button, zoom_finger);
        return true;
    }
    if (name == "escape" || name == "p") {
        if (down) tap(pause_button, pause_finger);
        return true;
    }
    return false;
}

bool DesktopControls::mouse_button(int button, bool down) {
    if (button != 1) return false;
    if (down) tap(zoom_button, zoom_finger);
    return true;
}

void DesktopControls::focus(bool gained) {
    if (gained) return;
    // Keys released while away never arrive: let go of the trigger.
    if (fire_touching_) {
        world_.system<Input>().touch_up(fire_finger, fire_at_);
        fire_touching_ = false;
    }
    fire_keys_ = 0;
    if (!pause_on_focus_loss) return;
    // A pause button the game has locked (a film playing) is not pressed, as no finger could.
    if (Button* pause = find_button(pause_button); pause && pause->is_interactable()) pause->click();
}

}  // namespace fh
