/*
 * Moves the object each frame by its local input direction, turned into world space, with no
 * collision test of its own.
 */
#include "weapon/character_motor.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void CharacterMotor::bind(Binding<CharacterMotor>& b) {
    b.field("speed", &CharacterMotor::speed).field("boostMultiplier", &CharacterMotor::boostMultiplier);
}

void CharacterMotor::update() {
    vec3 dir = inputMoveDirection;
    // Input (1, 0, 1) has length 1.41 and is cut to 1, so diagonals are no faster; shorter input
    // keeps its length and walks slower.
    if (const float len = glm::length(dir); len > 1) dir /= len;
    velocity_ = transform().transform_direction(dir) * speed * boostMultiplier;
    transform().set_position(transform().position() + velocity_ * time().delta);
}

FH_REGISTER_COMPONENT(CharacterMotor);

}  // namespace fh
