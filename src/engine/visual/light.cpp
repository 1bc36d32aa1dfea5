/*
 * Exposes the light's settings to data, with ranges on the numeric ones; 0 to 2 covers the three
 * light types.
 */
#include "engine/visual/light.h"

namespace fh {

void Light::bind(Binding<Light>& b) {
    b.field("type", &Light::type).range(0, 2)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity).range(0, 8)
        .field("range", &Light::range).range(0, 1e6)
        .field("spot_angle", &Light::spot_angle).range(1, 179)
        .field("shadows", &Light::shadows);
}

FH_REGISTER_COMPONENT(Light);

}  // namespace fh
