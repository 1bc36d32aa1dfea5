#pragma once
// A camera track template of the bullet-time camera: its dolly track, a box volume, and the
// test whether the track may be used for a target, a distance and an orientation.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class BoxCollider;
class DollyTrack;

class RailcamPathController : public Component {
public:
    Ref<DollyTrack> path;
    Ref<BoxCollider> boxCollider;

    static void bind(Binding<RailcamPathController>& b);

    virtual bool CheckIfPathISClear(Transform& target, float distance, quat orientation) = 0;
};

}  // namespace fh
