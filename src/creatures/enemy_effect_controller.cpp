/*
 * Runs a capture as one sequence started by a message: it turns on the fade object, aims the
 * player, disables the mouse look and slows time, then a routine polls the fade and messages the
 * creature and the player. The references come from start. A missing player, look script or fade
 * skips only its own step, while a missing animator ends the sequence before anything changes.
 */
#include "creatures/enemy_effect_controller.h"

#include "effects/curve_fadeout_image.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "level/game_names.h"
#include "level/set_time_scale.h"
#include "weapon/mouse_look.h"


namespace fh {

void enemy_effect_controller::bind(Binding<enemy_effect_controller>& b) {
    b.field("fade_in_object", &enemy_effect_controller::fade_in_object);
    b.op<&enemy_effect_controller::start_the_effect>(msg::start_the_effect);
}

void enemy_effect_controller::start() {
    World& w = world();
    GameObject* player = w.find_with_tag(tag::Player);
    player_obj = player;
    enemy_obj = w.find_with_tag(tag::enemy_soldier);
    if (player) touch_script = player->get_component_in_children<MouseLook>();
    if (GameObject* fade = fade_in_object.get()) fade_inout_script = fade->get_component<curve_fadeout_image>();
}

void enemy_effect_controller::start_the_effect(GameObject* anim_received) {
    Animator* animator = anim_received ? anim_received->get_component<Animator>() : nullptr;
    if (!animator) {
        log_line("capture effect started without a creature animator");
        return;
    }
    enemy_anim = animator;
    if (GameObject* fade = fade_in_object.get()) fade->set_active(true);
    if (GameObject* player = player_obj.get()) player->transform().look_at(anim_received->transform().position());
    if (MouseLook* look = touch_script.get()) look->set_enabled(false);
    set_time_scale(world(), 0.2f);
    start_routine(Wait_for_effect_disable());
}

// Without the fade the creature need not wait for it.
bool enemy_effect_controller::fade_done() const {
    // The step is only read here; 0.95 keeps the routine waiting at least one more frame, 1.0 lets
    // it go on.
    if (const curve_fadeout_image* fade = fade_inout_script.get()) return fade->incrementStep >= 1.0f;
    return true;
}

Routine enemy_effect_controller::Wait_for_effect_disable() {
    while (!fade_done()) co_await next_frame();
    // The animator may sit on a child, so the message goes to the root of its hierarchy.
    if (Animator* animator = enemy_anim.get())
        animator->transform().root().game_object().send_message(msg::start_killing_player);
    if (GameObject* player = player_obj.get()) player->send_message(msg::hide_gun);
}

FH_REGISTER_COMPONENT(enemy_effect_controller);

}  // namespace fh
