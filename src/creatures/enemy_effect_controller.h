#pragma once
// The capture effect, one per scene: when a creature reaches the player, the screen fades,
// the player turns to face it in slow motion, and once the fade is full the creature starts
// killing the player.
#include "engine/core/component.h"

namespace fh {

class Animator;
class MouseLook;
class curve_fadeout_image;

class enemy_effect_controller : public Component {
public:
    ObjectRef fade_in_object;

    ObjectRef player_obj;
    ObjectRef enemy_obj;
    Ref<MouseLook> touch_script;
    Ref<curve_fadeout_image> fade_inout_script;
    Ref<Animator> enemy_anim;

    static void bind(Binding<enemy_effect_controller>& b);

    void start();

    // The argument is the creature's animator object.
    void start_the_effect(GameObject* anim_received);

private:
    Routine Wait_for_effect_disable();
    bool fade_done() const;
};

}  // namespace fh
