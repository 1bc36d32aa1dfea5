/*
 * Turns a touch into a drag of the level grid's content. update follows one finger at a time, kept
 * in finger_: a touch that started inside this object's rectangle and has gone beyond the
 * threshold calls begin, later movement goes to the scroll's drag_by, and the lift ends in
 * release. held_ lists the buttons that hold_buttons switched off, so that release can switch them
 * on again.
 */
#include "menus/level_grid_drag.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "menus/level_selection_scroll.h"

namespace fh {

void level_grid_drag::bind(Binding<level_grid_drag>& b) {
    b.field("scroll", &level_grid_drag::scroll).field("threshold", &level_grid_drag::threshold).range(0, 1000);
}

void level_grid_drag::update() {
    LevelSelectionScroll* content = scroll.get();
    const RectTransform* area = game_object().get_component<RectTransform>();
    if (!content || !area) return;
    const Input& input = world().system<Input>();
    // A finger that is gone from the input without an Ended or Canceled phase being seen here
    // would otherwise keep the buttons held.
    if (finger_ && !input.find_touch(*finger_)) release();
    for (const Touch& touch : input.touches()) {
        if (finger_ && touch.finger_id == *finger_) {
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) release();
            else content->drag_by(touch.delta_position);
            continue;
        }
        // Measured from where the finger came down, so a slow drag made of small steps still
        // passes the threshold.
        const bool far_enough = glm::length(touch.position - touch.start_position) > threshold;
        if (!finger_ && touch.phase == TouchPhase::Moved && far_enough && area->contains_screen_point(touch.start_position)) {
            begin(touch.finger_id);
            // The content catches up with the whole way the finger has come.
            content->drag_by(touch.position - touch.start_position);
        }
    }
}

void level_grid_drag::begin(int finger) {
    finger_ = finger;
    scroll->StartDrag();
    hold_buttons();
}

void level_grid_drag::hold_buttons() {
    const GameObject* content = scroll ? scroll->panel.get() : nullptr;
    if (!content) return;
    std::vector<Button*> buttons;
    content->get_components_in_children(buttons, true);
    for (Button* b : buttons)
        if (b->interactable) {
            // Only buttons that were taking presses are recorded, so release does not enable one
            // that was already off before the drag.
            b->interactable = false;
            held_.emplace_back(b);
        }
}

// The lift has reached the buttons by now (touches go to widgets before any update), so they
// may take presses again.
void level_grid_drag::release() {
    for (const Ref<Button>& b : held_)
        if (Button* button = b.get()) button->interactable = true;
    held_.clear();
    finger_.reset();
}

FH_REGISTER_COMPONENT(level_grid_drag);

}  // namespace fh
