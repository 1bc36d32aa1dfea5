#pragma once
// A camera cart template of the bullet-time camera: a dolly cart with a virtual camera among
// its children, put on a track and, when it follows, aimed at a target.
#include "engine/core/component.h"

namespace fh {

class DollyCart;
class DollyTrack;
class VirtualCamera;

class CameraCartController : public Component {
public:
    bool followTarget = true;  // the virtual camera looks at the target
    Ref<DollyCart> cart;
    Ref<VirtualCamera> virtualCamera;

    static void bind(Binding<CameraCartController>& b);

    void awake();

    // A speed of 0 keeps the cart's own speed.
    void InitDolly(DollyTrack* track, Transform* target, float speed);
};

}  // namespace fh
