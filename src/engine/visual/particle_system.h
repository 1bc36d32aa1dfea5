#pragma once
// A particle effect simulated in game time (a frozen game freezes it). It emits for
// `duration` seconds, again and again when looping; a non-looping system stops playing at
// the end of its duration and stays alive until its last particle dies. Particles live in
// world space, so a moving emitter leaves a trail. Over its life a particle can change colour
// (alpha included), grow or shrink and slow down in the air; how it is drawn (a soft round
// puff, a streak along its flight, glowing light added to what is behind) is data too.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace fh {

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void bind(FieldList<ParticleBurst>& f);
};

// How the renderer lays a particle over the world: a soft disc, a ragged puff (smoke, dust),
// or a streak stretched along its flight (tracers, sparks, splinters).
enum class ParticleLook { Soft, Puff, Streak };
FH_ENUM_NAMES(ParticleLook, "Soft", "Puff", "Streak");

struct Particle {
    vec3 position{0};
    vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;   // at birth; see size_now
    Color color{1};   // at birth; see colour_now
    float seed = 0;   // 0..1, varies the look of one particle from the next
};

class ParticleSystem : public Component {
public:
    float duration = 5;
    bool loop = true;
    bool play_on_awake = true;
    float start_lifetime = 5;
    float start_speed = 5;
    float start_size = 1;
    Color start_color{1};
    float gravity_modifier = 0;
    float rate_over_time = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int max_particles = 1000;
    float cone_angle = 25;  // emission spread about the object's forward axis, degrees
    int seed = 0;           // 0: derived from the object, so runs repeat
    // Spread of the draws at birth, as a fraction taken off at random (0: all alike).
    float start_speed_random = 0;
    float start_size_random = 0;
    float start_lifetime_random = 0;
    float emit_radius = 0;  // particles start anywhere within this ball about the object
    // Over its life a particle's colour goes from start_color to end_color (when set) and
    // its size from start_size to start_size * end_size.
    bool color_over_lifetime = false;
    Color end_color{1, 1, 1, 0};
    float end_size = 1;
    float drag = 0;  // share of speed lost per second to the air
    ParticleLook look = ParticleLook::Soft;
    // Glowing light added to the world behind (fire, flashes); otherwise laid over it and
    // shaded by the scene's light (smoke, dust, blood).
    bool additive = false;
    float stretch = 0;  // Streak: length in seconds of flight at the particle's speed
    // Particles kept in the emitter's own space, so they go where it goes (a muzzle flash stays
    // on the muzzle as the gun kicks); positions() are then the emitter's, not the world's.
    bool local_space = false;


    static void bind(Binding<ParticleSystem>& b);

    void awake();
    void on_enable();
    void on_disable();
    void update();

    // Starts from the beginning of the cycle unless already playing.
    void play();
    // Stops emitting; particles already out live on.
    void stop();
    void clear();
    void emit(int count);
    bool is_playing() const { return playing_; }
    // Playing, or particles still out.
    bool is_alive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float playback_time() const { return cycle_time_; }
    std::size_t particle_count() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour and size at its present age.
    Color colour_now(const Particle& p) const;
    float size_now(const Particle& p) const;
    // How much of the effect is still to come, 1 while it emits, then the share of life its
    // youngest particle has left: a light beside the effect shines and fades with it.
    float strength() const;
    // Advances by `dt` seconds of game time; update() calls it with the frame's delta.
    void simulate(float dt);

private:
    float random01();
    void fire_bursts(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycle_time_ = 0;
    float emit_carry_ = 0;
    std::uint32_t rng_ = 1;
};

}  // namespace fh
