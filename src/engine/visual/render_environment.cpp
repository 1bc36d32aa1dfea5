/*
 * Computes how much of a surface shows through the fog at a distance, and the distance at which it
 * vanishes. The second function inverts the curves of the first, so a change to one mode must be
 * made in both.
 */
#include "engine/visual/render_environment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fh {

float RenderEnvironment::fog_visibility(float distance) const {
    if (!fog) return 1;
    distance = std::max(distance, 0.f);
    switch (fog_mode) {
        case FogMode::Linear:
            // An empty or reversed range becomes a hard edge at fog_start, avoiding a division by
            // zero.
            if (fog_end <= fog_start) return distance < fog_start ? 1.f : 0.f;
            return std::clamp((fog_end - distance) / (fog_end - fog_start), 0.f, 1.f);
        case FogMode::Exponential: return std::exp(-fog_density * distance);
        case FogMode::ExponentialSquared: {
            const float d = fog_density * distance;
            return std::exp(-d * d);
        }
    }
    return 1;
}

float RenderEnvironment::fog_hidden_distance() const {
    constexpr float hidden = 0.5f / 255.f;
    const float never = std::numeric_limits<float>::infinity();
    if (!fog) return never;
    switch (fog_mode) {
        case FogMode::Linear: return fog_end > fog_start ? fog_end : fog_start;
        case FogMode::Exponential: return fog_density > 0 ? -std::log(hidden) / fog_density : never;
        // Solves exp(-d * d) = hidden: -log(hidden) is about 6.23, its root 2.5, so a density of
        // 0.01 gives about 250 units.
        case FogMode::ExponentialSquared: return fog_density > 0 ? std::sqrt(-std::log(hidden)) / fog_density : never;
    }
    return never;
}

}  // namespace fh
