#pragma once
// Component-wise closeness of two vectors, for tests of the maths, cameras and rigs.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace fh {

inline void expect_near(vec3 a, vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace fh
