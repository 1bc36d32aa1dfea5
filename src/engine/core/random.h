#pragma once
// The one seeded generator of a runtime. The mapping from raw bits to ranges is our own, so a
// seed gives the same draws on every platform. Tests queue values to force the next draws.
#include <cstdint>
#include <deque>
#include <random>

namespace fh {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    // A new seed; forgets queued values.
    void reseed(std::uint64_t seed);
    // Restarts the draws on stream `stream` of the current seed (stream 0 is the seed itself),
    // keeping queued values. A scene switch does this, so what one scene draws never depends
    // on how long another one ran before it.
    void restart(std::uint64_t stream);

    // Uniform integer in [a, b); a when b <= a.
    int range_int(int a, int b);
    // Uniform float in [a, b].
    float range_float(float a, float b);
    // Uniform float in [0, 1].
    float value() { return range_float(0.f, 1.f); }

    // The next range_int / range_float calls return these values first, in order.
    void queue_int(int v) { queued_ints_.push_back(v); }
    void queue_float(float v) { queued_floats_.push_back(v); }

private:
    std::uint64_t seed_ = 1;
    std::mt19937_64 engine_;
    std::deque<int> queued_ints_;
    std::deque<float> queued_floats_;
};

}  // namespace fh
