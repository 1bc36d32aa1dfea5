/*
 * Simulates a particle effect on the CPU, advanced by the frame's delta. Each simulate() first
 * ages, moves and drops the particles already out, then walks the emission cycle, where the steady
 * rate and the timed bursts both go through emit(). play() and stop() only switch emission, so
 * particles already out live on after a stop. Random draws come from a generator private to the
 * component, seeded in awake(), which must run before the first emission for the seed to count.
 * colour_now, size_now and strength derive their values from age on request and store nothing.
 */
#include "engine/visual/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void ParticleBurst::bind(FieldList<ParticleBurst>& f) {
    f.field("time", &ParticleBurst::time).range(0, 1e6).field("count", &ParticleBurst::count).range(0, 100000);
}

void ParticleSystem::bind(Binding<ParticleSystem>& b) {
    // The lower bound of 0.01 matches the floor simulate() puts under the cycle length. The range
    // of `look` spans the three ParticleLook values and must grow with that enum.
    b.field("duration", &ParticleSystem::duration).range(0.01, 1e6)
        .field("loop", &ParticleSystem::loop)
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("start_lifetime", &ParticleSystem::start_lifetime).range(0, 1e6)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_size", &ParticleSystem::start_size).range(0, 1e6)
        .field("start_color", &ParticleSystem::start_color)
        .field("gravity_modifier", &ParticleSystem::gravity_modifier)
        .field("rate_over_time", &ParticleSystem::rate_over_time).range(0, 1e6)
        .field("bursts", &ParticleSystem::bursts)
        .field("max_particles", &ParticleSystem::max_particles).range(0, 1000000)
        .field("cone_angle", &ParticleSystem::cone_angle).range(0, 180)
        .field("seed", &ParticleSystem::seed)
        .field("start_speed_random", &ParticleSystem::start_speed_random).range(0, 1)
        .field("start_size_random", &ParticleSystem::start_size_random).range(0, 1)
        .field("start_lifetime_random", &ParticleSystem::start_lifetime_random).range(0, 1)
        .field("emit_radius", &ParticleSystem::emit_radius).range(0, 1e4)
        .field("color_over_lifetime", &ParticleSystem::color_over_lifetime)
        .field("end_color", &ParticleSystem::end_color)
        .field("end_size", &ParticleSystem::end_size).range(0, 1e3)
        .field("drag", &ParticleSystem::drag).range(0, 1e3)
        .field("look", &ParticleSystem::look).range(0, 2)
        .field("additive", &ParticleSystem::additive)
        .field("stretch", &ParticleSystem::stretch).range(0, 10)
        .field("local_space", &ParticleSystem::local_space);
    b.op<&ParticleSystem::play>("play");
    b.op<&ParticleSystem::stop>("stop");
    b.op<&ParticleSystem::clear>("clear");
    b.op<&ParticleSystem::emit>("emit");
}

void ParticleSystem::awake() {
    // A private generator: effects must not shift the game's own random draws.
    const std::uint64_t s = seed != 0 ? static_cast<std::uint64_t>(seed) : game_object().serial() * 2654435761u;
    // Folds the high half into the low one and sets the lowest bit: the shifts and xors in
    // random01() would turn a state of 0 into 0 forever.
    rng_ = static_cast<std::uint32_t>(s ^ (s >> 32)) | 1u;
    // This bounds only the memory taken up front; emit() still allows max_particles, and the
    // vector grows if that is larger.
    particles_.reserve(static_cast<std::size_t>(std::clamp(max_particles, 0, 100000)));
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    // Both calls are needed: with playing_ left true, play() would return early at the next enable
    // and the cycle would not restart.
    stop();
    clear();
}

void ParticleSystem::update() { simulate(time().delta); }

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    cycle_time_ = 0;
    emit_carry_ = 0;
    fire_bursts(-1, 0);  // bursts at time 0 go out at once
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emit(int count) {
    const auto room = static_cast<std::size_t>(std::max(max_particles, 0));
    // Rate, bursts and outside calls share this cap; what exceeds it is dropped, not postponed.
    if (count <= 0 || particles_.size() >= room) return;
    const vec3 origin = local_space ? vec3(0) : transform().position();
    const quat rotation = local_space ? identity_rotation : transform().rotation();
    // cone_angle is measured from the axis to the edge: 25 gives cos_max 0.906, so cos_t falls
    // between 0.906 and 1, and 180 covers the whole sphere.
    const float cos_max = std::cos(glm::radians(std::clamp(cone_angle, 0.f, 180.f)));
    const auto n = std::min(static_cast<std::size_t>(count), room - particles_.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Uniform over the spherical cap around forward.
        const float cos_t = 1 - random01() * (1 - cos_max);
        const float sin_t = std::sqrt(std::max(0.f, 1 - cos_t * cos_t));
        const float phi = 6.2831853f * random01();
        const vec3 dir = rotation * vec3(sin_t * std::cos(phi), sin_t * std::sin(phi), cos_t);
        Particle p;
        p.position = origin;
        if (emit_radius > 0) {
            // Uniform in the ball: a direction and a radius that grows as the cube root.
            const float z = 2 * random01() - 1, a = 6.2831853f * random01();
            const float s = std::sqrt(std::max(0.f, 1 - z * z));
            p.position += vec3(s * std::cos(a), s * std::sin(a), z) * (emit_radius * std::cbrt(random01()));
        }
        // The draw is a fraction taken off: speed 5 with a spread of 0.4 gives 3 to 5. It is made
        // even when the spread is 0, so changing a spread leaves the later draws of a seeded
        // effect as they were; adding or reordering draws would alter them.
        p.velocity = dir * (start_speed * (1 - start_speed_random * random01()));
        p.lifetime = std::max(start_lifetime * (1 - start_lifetime_random * random01()), 0.f);
        p.size = start_size * (1 - start_size_random * random01());
        p.color = start_color;
        p.seed = random01();
        particles_.push_back(p);
    }
}

void ParticleSystem::fire_bursts(float from, float to) {
    // The window excludes `from` and includes `to`, so consecutive steps do not fire a burst
    // twice. A burst at time 0 therefore needs a `from` below 0, which play() and the loop restart
    // pass as -1.
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) emit(b.count);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is out before emitting, so new particles start at age 0.
    const vec3 gravity(0, -9.81f * gravity_modifier, 0);
    // The exponential makes drag independent of the frame rate: a drag of 0.5 keeps 0.61 of the
    // speed after one second, in one step or in many.
    const float kept = drag > 0 ? std::exp(-drag * dt) : 1.f;
    std::size_t live = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * kept + gravity * dt;
        p.position += p.velocity * dt;
        // Survivors slide down over the dead in place. `live` never passes the particle being
        // read, so none is overwritten before its turn, and birth order is kept.
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (!playing_) return;
    const float cycle = std::max(duration, 0.01f);
    float remaining = dt;
    while (remaining > 0 && playing_) {
        // A step stops at the end of the cycle, so a long frame is split: at 4.9 of 5 seconds, a
        // dt of 0.3 runs 0.1, restarts, then runs 0.2.
        const float step = std::min(remaining, cycle - cycle_time_);
        const float from = cycle_time_;
        cycle_time_ += step;
        remaining -= step;
        // Fractions carry over between frames: a rate of 10 at 0.016 s adds 0.16 a frame, so the
        // seventh frame reaches 1.12, emits one and keeps 0.12.
        emit_carry_ += rate_over_time * step;
        const int count = static_cast<int>(emit_carry_);
        emit_carry_ -= static_cast<float>(count);
        emit(count);
        fire_bursts(from, cycle_time_);
        // The tolerance ends the cycle even when rounding leaves the sum of steps a hair short.
        if (cycle_time_ >= cycle - 1e-6f) {
            if (loop) {
                cycle_time_ = 0;
                fire_bursts(-1, 0);
            } else {
                cycle_time_ = cycle;
                playing_ = false;
            }
        }
    }
}

Color ParticleSystem::colour_now(const Particle& p) const {
    if (!color_over_lifetime) return p.color;
    // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    return p.color + (end_color - p.color) * t;
}

float ParticleSystem::size_now(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    // With size 2 and end_size 0.5, half way through life this gives 2 * (1 - 0.25) = 1.5.
    return p.size * (1 + (end_size - 1) * t);
}

float ParticleSystem::strength() const {
    if (playing_) return 1;
    float left = 0;
    // The largest share left wins: ages 1 of 4 and 3 of 5 seconds give 0.75.
    for (const Particle& p : particles_)
        if (p.lifetime > 0) left = std::max(left, 1 - p.age / p.lifetime);
    return left;
}

FH_REGISTER_COMPONENT(ParticleSystem);

}  // namespace fh
