#pragma once
// Sits on a camera's object and, while enabled, puts that camera where the live virtual
// camera is, with its field of view, every late step. Disabled, it leaves the camera alone.
#include "engine/core/component.h"

namespace fh {

class VirtualCamera;

class CameraDirector : public Component {
public:
    static void bind(Binding<CameraDirector>& b);

    void on_enable();
    void on_disable();

    // The virtual camera the director follows now, or null.
    VirtualCamera* live_camera() const;
    // Copies the live virtual camera now rather than at the next late step.
    void cut();
};

}  // namespace fh
