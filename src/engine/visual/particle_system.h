#pragma once
// A particle effect simulated in game time (a frozen game freezes it). It emits for
// `duration` seconds, again and again when looping; a non-looping system stops playing at
// the end of its duration and stays alive until its last particle dies. Particles live in
// world space, so a moving emitter leaves a trail.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace fh {

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void bind(FieldList<ParticleBurst>& f);
};

struct Particle {
    vec3 position{0};
    vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color{1};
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
