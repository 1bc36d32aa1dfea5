/*
 * Pins the conventions of the maths layer by known answers: which way rotations turn, what range
 * Euler angles come back in, how a child's pose follows its parent, and how seeded and queued
 * random draws behave. Rotations are compared by where they send an axis.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "expect_vec.h"

namespace fh {
namespace {

TEST(Space, LeftHandedYUp) {
    // A turn of +90 about Y takes forward to right, seen from above: clockwise.
    expect_near(euler(0, 90, 0) * axis::forward, axis::right);
    // +X pitch looks down.
    expect_near(euler(90, 0, 0) * axis::forward, -axis::up);
    expect_near(look_rotation(axis::right) * axis::forward, axis::right);
}

TEST(Space, EulerAnglesRoundTripInZeroTo360) {
    const vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {80, 0, 0}, {0, 0, 270}, {300, 45, 120}};
    for (vec3 e : cases) {
        const vec3 back = euler_angles(euler(e));
        // Different angle triples can give the same rotation, so the axes are compared instead of
        // the angles. Forward alone would leave the roll about it unchecked, hence up as well.
        expect_near(euler(back) * axis::forward, euler(e) * axis::forward);
        expect_near(euler(back) * axis::up, euler(e) * axis::up);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
    }
    expect_near(euler_angles(euler(-10, 0, 0)), {350, 0, 0});
}

TEST(Space, HierarchyComposesPoses) {
    World world;
    Transform& parent = world.create_object("p").transform();
    Transform& child = world.create_object("c").transform();
    parent.set_position({10, 0, 0});
    parent.set_rotation(euler(0, 90, 0));
    child.set_parent(&parent, false);
    child.set_local_position({0, 0, 1});
    // The parent's turn sends the child's local +Z to world +X, so 10 + 1 = 11. Unparenting then
    // keeps this world position.
    expect_near(child.position(), {11, 0, 0});
    child.set_parent(nullptr);
    expect_near(child.position(), {11, 0, 0});
}

TEST(Helpers, MoveTowardsAndDeltaAngle) {
    expect_near(move_towards(vec3(0), vec3(10, 0, 0), 3), {3, 0, 0});
    expect_near(move_towards(vec3(0), vec3(1, 0, 0), 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(delta_angle(350, 10), 20);
    EXPECT_FLOAT_EQ(delta_angle(10, 350), -20);
}

TEST(RandomDraws, RangesSeedsAndQueuedValues) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range_int(3, 6);
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 6);
        EXPECT_EQ(x, b.range_int(3, 6));
        const float f = a.range_float(1, 2);
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 2);
        // Draws and discards, so that b stays in step with a for the next round.
        b.range_float(1, 2);
    }
    EXPECT_EQ(a.range_int(5, 5), 5);
    a.queue_int(4);
    a.queue_float(0.25f);
    EXPECT_EQ(a.range_int(0, 100), 4);
    // A queued value comes back as it is, not scaled into the range.
    EXPECT_EQ(a.range_float(0, 100), 0.25f);
}

}  // namespace
}  // namespace fh
