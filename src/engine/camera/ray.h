#pragma once
// A half-line in world space: where it starts and the unit direction it runs along.
#include "engine/core/math.h"

namespace fh {

struct Ray {
    vec3 origin{0};
    vec3 direction = axis::forward;  // unit length

    vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace fh
