#pragma once
// Marks a root the bullet can hit as an enemy, and holds its animation and limp-body parts.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class EnemyAnimationController;
class RagdollController;
class Rigidbody;

class EnemyController : public Component {
public:
    Ref<EnemyAnimationController> animationController;
    Ref<RagdollController> ragdollController;
    TemplateRef BloodParticle;

    static void bind(Binding<EnemyController>& b);

    void awake();

    void OnEnemyShot(vec3 shootDirection, Rigidbody* shotRB);
    void StopAnimation();
};

}  // namespace fh
