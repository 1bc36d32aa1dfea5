#pragma once
// A switch between the configured slow-motion time scale and normal time, for animations,
// controls and the bullet-time camera.
#include "engine/core/component.h"

namespace fh {

class TimeScaleController : public Component {
public:
    float slowTimeScale = 0.2f;

    static void bind(Binding<TimeScaleController>& b);

    void SlowDownTime();
    void SpeedUpTime();
};

}  // namespace fh
