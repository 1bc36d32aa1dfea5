/*
 * Drives a particle effect through a real World, one sixtieth of a second at a time, and checks
 * when it emits, stops and dies out. The fixture builds the effect on an inactive object; a test
 * then adjusts its fields and activates the object, which starts playback. Expected counts and
 * blends follow from frame counts, so a change to the step length or to the fixture's settings
 * shifts them.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/visual/particle_system.h"

namespace fh {
namespace {

constexpr float frame = 1.f / 60;

struct ParticleFixture : ::testing::Test {
    World world;
    // Initialised by make(), which creates an object in world, so world has to stay declared above
    // it.
    ParticleSystem& effect = make();

    ParticleSystem& make() {
        GameObject& o = world.create_object("muzzle");
        o.set_active(false);  // configure before it plays on awake
        auto& p = o.add_component<ParticleSystem>();
        p.duration = 1;
        p.loop = false;
        p.start_lifetime = 0.5f;
        // At 60 frames per second this is one particle per frame, each living 0.5 s, or 30 frames.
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
    // With the first frame this makes 59 of the 60 frames in the one-second duration, since the
    // frozen ones do not count; the single frame below is the one that ends playback.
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
    // Each entry is a time in the cycle and a count, so a one-second cycle emits 5 + 3 = 8. The
    // ten-second lifetime keeps early particles from expiring before they are counted.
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

TEST_F(ParticleFixture, ParticlesChangeOverTheirLifeAndALightBesideThemFadesWithThem) {
    effect.rate_over_time = 0;
    effect.bursts = {{0, 4}};
    effect.start_lifetime = 1;
    effect.duration = 0.1f;
    effect.start_color = {1, 0.8f, 0.2f, 1};
    effect.color_over_lifetime = true;
    effect.end_color = {0.5f, 0, 0, 0};
    effect.start_size = 0.2f;
    effect.end_size = 3;
    effect.game_object().set_active(true);
    EXPECT_FLOAT_EQ(effect.strength(), 1);
    frames(30);  // half their life
    ASSERT_EQ(effect.particle_count(), 4u);
    const Particle& p = effect.particles()[0];
    const Color c = effect.colour_now(p);
    EXPECT_NEAR(c.r, 0.75f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // The end size acts as a multiple of the start size: halfway through, the factor is 2, giving
    // 0.2 * 2 = 0.4. Blending towards an absolute 3 would give 1.6.
    EXPECT_NEAR(effect.size_now(p), 0.4f, 0.01f);
    EXPECT_NEAR(effect.strength(), 0.5f, 0.02f);
    frames(31);
    EXPECT_FLOAT_EQ(effect.strength(), 0);
}

TEST_F(ParticleFixture, ParticlesInTheEmittersSpaceGoWhereItGoes) {
    effect.rate_over_time = 0;
    effect.bursts = {{0, 3}};
    effect.start_speed = 0;
    effect.local_space = true;
    effect.game_object().set_active(true);
    // Moved after the burst has gone out, so a particle stored in world coordinates would not show
    // the move in its position.
    effect.transform().set_position({5, 0, 0});
    frames(2);
    for (const Particle& p : effect.particles()) EXPECT_EQ(p.position, vec3(0)) << "kept relative to the emitter";
    effect.local_space = false;
    effect.emit(1);
    EXPECT_EQ(effect.particles().back().position, vec3(5, 0, 0)) << "a world-space particle starts where the emitter is";
}

}  // namespace
}  // namespace fh
