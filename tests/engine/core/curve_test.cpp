#include <gtest/gtest.h>

#include "engine/core/curve.h"

namespace fh {
namespace {

TEST(CurveTest, FollowsItsKeysAndHoldsTheEnds) {
    const Curve line = Curve::linear(0, 1);
    struct Case {
        float t, expected;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{1, 1}, Case{3, 1}})
        EXPECT_NEAR(line.evaluate(c.t), c.expected, 1e-5) << c.t;

    // Flat tangents ease in and out: slow at the ends, past the line's value after the middle.
    const Curve ease{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    EXPECT_LT(ease.evaluate(0.1f), 0.1f);
    EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_GT(ease.evaluate(0.9f), 0.9f);
}

TEST(CurveTest, EmptyReadsZeroAndKeysInAnyOrderAreSorted) {
    EXPECT_EQ(Curve{}.evaluate(0.5f), 0);
    const Curve shuffled{{{2, 4, 2, 2}, {0, 0, 2, 2}, {1, 2, 2, 2}}};
    EXPECT_NEAR(shuffled.evaluate(1.5f), 3, 1e-5);
    EXPECT_NEAR(shuffled.evaluate(0.5f), 1, 1e-5);
}

}  // namespace
}  // namespace fh
