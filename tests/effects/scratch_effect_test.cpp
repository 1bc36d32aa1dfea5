#include <gtest/gtest.h>

#include "effects/scratch_effect.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace fh {
namespace {

// A scratch is drawn in over a quarter of a second of game time, then widens to the size drawn
// for it over a second and a half, and stays; slow motion slows both.
TEST(ScratchEffect, DrawsInThenWidensToItsDrawnSizeOnGameTime) {
    World world;
    world.random().queue_float(2.8f);
    world.random().queue_float(1.2f);
    GameObject& scratch = world.create_object("scratch");
    auto& effect = scratch.add_component<scratch_effect>();
    GameObject& line = world.create_object("image", &scratch.transform());
    Image& image = line.add_component<Image>();
    effect.child_image = &image;

    auto seconds = [&](float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) world.step(1 / 60.f);
    };
    seconds(0.02f);  // the first frame: the size is drawn, the line starts
    EXPECT_EQ(effect.final_scale, vec3(2.8f, 1.2f, 1));
    EXPECT_LT(image.fill_amount(), 0.1f);
    seconds(0.11f);
    EXPECT_NEAR(image.fill_amount(), 0.5f, 0.08f);
    EXPECT_EQ(scratch.transform().local_scale(), vec3(1));
    seconds(0.15f);
    EXPECT_FLOAT_EQ(image.fill_amount(), 1);
    seconds(0.75f);
    EXPECT_NEAR(scratch.transform().local_scale().x, 1.9f, 0.1f) << "half-way grown";
    world.time().scale = 0.2f;
    seconds(1.0f);
    EXPECT_LT(scratch.transform().local_scale().x, 2.6f) << "slow motion slows it";
    world.time().scale = 1;
    seconds(2.0f);
    EXPECT_EQ(scratch.transform().local_scale(), vec3(2.8f, 1.2f, 1));
}

}  // namespace
}  // namespace fh
