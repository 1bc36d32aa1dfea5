/*
 * Turns the raw output of one 64-bit engine into ranged draws, with queued values returned first,
 * unchecked against the range and without advancing the engine. Reseeding replaces the stored
 * seed, while restarting only derives a new engine state from it.
 */
#include "engine/core/random.h"

namespace fh {

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
    queued_ints_.clear();
    queued_floats_.clear();
}

void Random::restart(std::uint64_t stream) {
    if (stream == 0) {
        engine_.seed(seed_);
        return;
    }
    // splitmix64 of (seed, stream): neighbouring streams and seeds give unrelated sequences.
    std::uint64_t z = seed_ + stream * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    engine_.seed(z ^ (z >> 31));
}

int Random::range_int(int a, int b) {
    if (!queued_ints_.empty()) {
        int v = queued_ints_.front();
        queued_ints_.pop_front();
        return v;
    }
    if (b <= a) return a;
    // Widened before subtracting because b - a can overflow int, as with -2000000000 and
    // 2000000000.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const std::uint64_t bits = engine_() >> 32;  // 32 uniform bits
    // For [2, 5) the span is 3: bits of 2^31 scale to 1 and give 3, and the largest bits scale to
    // 2, so b is never drawn.
    return static_cast<int>(a + static_cast<std::int64_t>((bits * span) >> 32));
}

float Random::range_float(float a, float b) {
    if (!queued_floats_.empty()) {
        float v = queued_floats_.front();
        queued_floats_.pop_front();
        return v;
    }
    // 24 bits over [0, 2^24] inclusive so both ends can be drawn.
    const std::uint64_t bits = engine_() % ((1u << 24) + 1);
    const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

}  // namespace fh
