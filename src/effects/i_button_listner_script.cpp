/*
 * Each press flips alter and writes it and its opposite to two animator bools, so the two never
 * agree after a press.
 */
#include "effects/i_button_listner_script.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace fh {

void i_button_listner_script::bind(Binding<i_button_listner_script>& b) {
    b.field("privacy_policy_button", &i_button_listner_script::privacy_policy_button)
        .field("alter", &i_button_listner_script::alter);
    b.op<&i_button_listner_script::i_button_listner>("i_button_listner");
}

void i_button_listner_script::i_button_listner() {
    GameObject* button = privacy_policy_button.get();
    Animator* animator = button ? button->get_component<Animator>() : nullptr;
    // Flipped before the animator check, so a press without an animator still changes the state.
    // From false, the first press sets move_back true and move_out false.
    alter = !alter;
    if (!animator) return;
    // Each press undoes the last: out after back, back after out.
    animator->set_bool("move_back", alter);
    animator->set_bool("move_out", !alter);
}

FH_REGISTER_COMPONENT(i_button_listner_script);

}  // namespace fh
