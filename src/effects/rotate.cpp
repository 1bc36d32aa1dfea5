/*
 * update picks the axis by exact text match, and anything but x, y or z leaves the object still.
 * About y, the default speed of 10 makes 600 degrees a second at 60 frames.
 */
#include "effects/rotate.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void rotate::bind(Binding<rotate>& b) {
    b.field("rotate_along", &rotate::rotate_along).field("speed", &rotate::speed).range(-100000, 100000);
}

void rotate::update() {
    if (rotate_along == "y") transform().rotate(vec3{0, speed, 0});
    else if (rotate_along == "x") transform().rotate(vec3{speed * time().delta, 0, 0});
    else if (rotate_along == "z") transform().rotate(vec3{0, 0, speed * time().delta});
}

FH_REGISTER_COMPONENT(rotate);

}  // namespace fh
