#pragma once
// Carries its object along a dolly track at a steady speed, in game time, during the late
// step. The cart faces along the track unless told otherwise.
#include "engine/camera/dolly_track.h"
#include "engine/core/component.h"

namespace fh {

class DollyCart : public Component {
public:
    Ref<DollyTrack> track;
    float speed = 0;     // distance units per second; negative runs backwards
    float position = 0;  // distance along the track
    bool face_along_track = true;

    static void bind(Binding<DollyCart>& b);

    void on_enable();
    void on_disable();

    // Puts the cart on the track at its position without advancing it.
    void place();

private:
    friend class CameraSystem;
    void advance(float dt);
};

}  // namespace fh
