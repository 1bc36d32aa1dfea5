/*
 * Halts a creature by switching off its animator and clearing the moving flag of the
 * bird_movement_1 on the same object; either part may be absent, and the other is still stopped.
 */
#include "creatures/enemy_animation_controller.h"

#include "creatures/bird_movement_1.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace fh {

void EnemyAnimationController::bind(Binding<EnemyAnimationController>& b) {
    b.field("anim", &EnemyAnimationController::anim).field("Anim01", &EnemyAnimationController::Anim01);
    b.op<&EnemyAnimationController::DisableAnimator>("DisableAnimator");
}

void EnemyAnimationController::DisableAnimator() {
    if (Animator* a = anim.get()) a->set_enabled(false);
    if (auto* movement = game_object().get_component<bird_movement_1>()) movement->is_moving = false;
}

FH_REGISTER_COMPONENT(EnemyAnimationController);

}  // namespace fh
