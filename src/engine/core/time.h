#pragma once
#include <cstdint>

namespace fh {

// The clocks of a runtime. Game time runs at `scale`; real time does not.
struct Time {
    float delta = 0;           // scaled frame time
    float unscaled_delta = 0;  // real frame time
    double now = 0;            // game clock
    double real = 0;           // real clock
    float scale = 1;
    float fixed_delta = 0.02f;
    std::uint64_t frame = 0;

    static constexpr float max_frame = 1.f / 3.f;
};

}  // namespace fh
