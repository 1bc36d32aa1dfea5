#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace fh {

void PeakLimiter::process(float* stereo, int frames, int rate) {
    // One pole towards full gain: 1 - 1/e of the way back in a fifth of the release time.
    const float recover = 1.f - std::exp(-5.f / (release_seconds * static_cast<float>(std::max(rate, 1))));
    for (int f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        gain_ += (1.f - gain_) * recover;
        const float peak = std::max(std::fabs(l), std::fabs(r)) * gain_;
        if (peak > ceiling) gain_ *= ceiling / peak;
        l *= gain_;
        r *= gain_;
    }
}

}  // namespace fh
