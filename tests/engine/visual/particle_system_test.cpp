#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/visual/particle_system.h"

namespace fh {
namespace {

constexpr float frame = 1.f / 60;

struct ParticleFixture : ::testing::Test {
    World world;
    ParticleSystem& effect = make();

    ParticleSystem& make() {
        GameObject& o = world.create_object("muzzle");
        o.set_active(false);  // configure before it plays on awake
        auto& p = o.add_component<ParticleSystem>();
        p.duration = 1;
        p.loop = false;
        p.start_lifetime = 0.5f;
        p.rate_over_time = 60;
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(frame);
    }
};

TEST_F(ParticleFixture, NonLoopingSystemStopsAfterItsDurationInGameTime) {
    effect.game_object().set_active(true);
    EXPECT_TRUE(effect.is_playing());
    frames(1);
    EXPECT_FLOAT_EQ(effect.playback_time(), frame);

    world.time().scale = 0;  // a frozen game holds the effect
    frames(100);
    EXPECT_TRUE(effect.is_playing());
    EXPECT_FLOAT_EQ(effect.playback_time(), frame);

    world.time().scale = 1;
    frames(58);
    EXPECT_TRUE(effect.is_playing());
    EXPECT_GT(effect.particle_count(), 0u);
    frames(1);
    EXPECT_FALSE(effect.is_playing());
    EXPECT_TRUE(effect.is_alive());  // its last particles are still out

    frames(30);
    EXPECT_FALSE(effect.is_alive());
    EXPECT_EQ(effect.particle_count(), 0u);
}

TEST_F(ParticleFixture, LoopingSystemRepeatsItsBursts) {
    effect.loop = true;
    effect.rate_over_time = 0;
    effect.start_lifetime = 10;
    effect.bursts = {{0, 5}, {0.5f, 3}};
    effect.game_object().set_active(true);
    EXPECT_EQ(effect.particle_count(), 5u);  // a burst at time 0 goes out on play
    frames(1);
    frames(60 * 3);
    EXPECT_TRUE(effect.is_playing());
    EXPECT_EQ(effect.particle_count(), 3u * 8u + 5u);  // three whole cycles, and the fourth's first burst

    effect.stop();
    frames(60);
    EXPECT_FALSE(effect.is_playing());
    EXPECT_EQ(effect.particle_count(), 29u);  // stopping leaves particles to their lifetime
    effect.clear();
    EXPECT_FALSE(effect.is_alive());
}

}  // namespace
}  // namespace fh
