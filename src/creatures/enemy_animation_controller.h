#pragma once
// Switches a creature's animator off when its body goes limp.
#include "engine/core/component.h"

namespace fh {

class Animator;

class EnemyAnimationController : public Component {
public:
    Ref<Animator> anim;
    Ref<Animator> Anim01;

    static void bind(Binding<EnemyAnimationController>& b);

    void DisableAnimator();
};

}  // namespace fh
