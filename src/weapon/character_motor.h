#pragma once
// A small first-person character motor: walks the object along the requested direction at
// `speed` times the boost multiplier, and reports the velocity it moved with.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class CharacterMotor : public Component {
public:
    float speed = 4;
    float boostMultiplier = 1;
    vec3 inputMoveDirection{0};  // local, length up to 1
    bool inputJump = false;

    static void bind(Binding<CharacterMotor>& b);
    void update();

    vec3 velocity() const { return velocity_; }

private:
    vec3 velocity_{0};
};

}  // namespace fh
