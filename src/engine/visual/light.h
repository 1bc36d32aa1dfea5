#pragma once
// A light for the renderer; switching it off is disabling the component.
#include "engine/core/component.h"

namespace fh {

// Scene data names the type by name or by this number.
enum class LightType { Directional, Point, Spot };
FH_ENUM_NAMES(LightType, "Directional", "Point", "Spot");

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1};
    float intensity = 1;
    float range = 10;       // point and spot
    float spot_angle = 30;  // degrees, spot
    bool shadows = false;

    static void bind(Binding<Light>& b);
};

}  // namespace fh
