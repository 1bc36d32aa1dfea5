// At 144 frames a second most frames fall between two fixed steps: what a step moves is drawn
// blended between its last two poses, evenly from frame to frame, and put back after drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/pose_blend.h"

namespace fh {
namespace {

struct Glider : Component {
    float speed = 10;  // units a second along x, moved only in the fixed steps
    void fixed_update() {
        Transform& t = transform();
        t.set_local_position(t.local_position() + vec3(speed * time().fixed_delta, 0, 0));
    }
};

struct Walker : Component {
    void update() { transform().set_local_position(transform().local_position() + vec3(0, 0, 0.01f)); }
};

TEST(PoseBlend, WhatTheStepsMoveIsDrawnEvenlyBetweenThemAndPutBack) {
    World world;
    PoseBlend& blend = world.system<PoseBlend>();
    GameObject& glider = world.create_object("glider");
    glider.add_component<Glider>();
    GameObject& walker = world.create_object("walker");
    walker.add_component<Walker>();
    const float frame = 1 / 144.f;
    for (int i = 0; i < 20; ++i) world.step(frame);

    float drawn_before = 0, raw_before = 0, worst_drawn = 0, worst_raw = 0;
    for (int i = 0; i < 144; ++i) {
        world.step(frame);
        const float raw = glider.transform().position().x;
        const vec3 walker_raw = walker.transform().position();
        blend.apply();
        const float drawn = glider.transform().position().x;
        EXPECT_EQ(walker.transform().position(), walker_raw) << "moved by the frame: drawn as it is";
        blend.restore();
        ASSERT_EQ(glider.transform().position().x, raw) << "the game never keeps a blended pose";
        if (i > 0) {
            // The glider covers 10/144 units a frame; how far each frame's step strays from that.
            worst_drawn = std::max(worst_drawn, std::abs(drawn - drawn_before - 10 * frame));
            worst_raw = std::max(worst_raw, std::abs(raw - raw_before - 10 * frame));
        }
        drawn_before = drawn;
        raw_before = raw;
    }
    EXPECT_LT(worst_drawn, 1e-3f) << "even steps on screen";
    EXPECT_GT(worst_raw, 0.05f) << "without blending it stands still, then jumps a whole step";
}

TEST(PoseBlend, AJumpIsDrawnWhereItLandedAndAnOffBlendDrawsThePoseAsItIs) {
    World world;
    PoseBlend& blend = world.system<PoseBlend>();
    GameObject& glider = world.create_object("glider");
    glider.add_component<Glider>().speed = 1000;  // 20 units a step: a teleport, not a motion
    for (int i = 0; i < 10; ++i) world.step(1 / 144.f);
    const vec3 raw = glider.transform().position();
    blend.apply();
    EXPECT_EQ(glider.transform().position(), raw);
    blend.restore();

    glider.get_component<Glider>()->speed = 10;
    blend.enabled = false;
    for (int i = 0; i < 10; ++i) world.step(1 / 144.f);
    const vec3 now = glider.transform().position();
    blend.apply();
    EXPECT_EQ(glider.transform().position(), now);
    blend.restore();
}

}  // namespace
}  // namespace fh
