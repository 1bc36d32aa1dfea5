/*
 * Turns a bullet's hit into a limp body: awake caches the two sibling controllers, and OnEnemyShot
 * stops the animation, starts the ragdoll, then pushes the struck rigid body and spawns blood
 * there.
 */
#include "creatures/enemy_controller.h"

#include "creatures/bird_movement_1.h"
#include "creatures/enemy_animation_controller.h"
#include "creatures/ragdoll_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object_template.h"

namespace fh {

void EnemyController::bind(Binding<EnemyController>& b) {
    b.field("BloodParticle", &EnemyController::BloodParticle);
    b.op<&EnemyController::StopAnimation>("StopAnimation");
}

void EnemyController::awake() {
    animationController = game_object().get_component<EnemyAnimationController>();
    ragdollController = game_object().get_component<RagdollController>();
}

void EnemyController::OnEnemyShot(vec3 shootDirection, Rigidbody* shotRB) {
    if (EnemyAnimationController* a = animationController.get()) a->DisableAnimator();
    if (RagdollController* r = ragdollController.get()) r->EnableRagdoll();
    // Without a struck body the creature still goes limp; just the push and the blood are left
    // out.
    if (!shotRB) return;
    const float length = glm::length(shootDirection);
    // A near-zero direction gives no push instead of a division by zero. A direction of (0, 0, 5)
    // becomes (0, 0, 1), hence an impulse of 100 along z.
    const vec3 push = length > 0.00001f ? shootDirection / length : vec3(0);
    shotRB->add_force(push * 100.f, ForceMode::Impulse);
    if (BloodParticle) world().instantiate(*BloodParticle, shotRB->transform().position(), identity_rotation);
}

void EnemyController::StopAnimation() {
    EnemyAnimationController* a = animationController.get();
    if (!a) return;
    if (Animator* animator = a->anim.get()) animator->set_enabled(false);
    if (auto* movement = game_object().get_component<bird_movement_1>()) movement->is_moving = false;
}

FH_REGISTER_COMPONENT(EnemyController);

}  // namespace fh
