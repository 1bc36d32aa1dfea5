/*
 * Turns a distance into the share of a surface that shows through fog.
 */
#include "engine/visual/render_environment.h"

#include <algorithm>
#include <cmath>

namespace fh {

float RenderEnvironment::fog_visibility(float distance) const {
    if (!fog) return 1;
    distance = std::max(distance, 0.f);
    switch (fog_mode) {
        case FogMode::Linear:
            // An empty or reversed range cannot be divided by, so it becomes a hard edge at
            // fog_start.
            if (fog_end <= fog_start) return distance < fog_start ? 1.f : 0.f;
            // From 0 to 300, distance 75 gives 0.75.
            return std::clamp((fog_end - distance) / (fog_end - fog_start), 0.f, 1.f);
        case FogMode::Exponential: return std::exp(-fog_density * distance);
        case FogMode::ExponentialSquared: {
            const float d = fog_density * distance;
            return std::exp(-d * d);
        }
    }
    return 1;
}

}  // namespace fh
