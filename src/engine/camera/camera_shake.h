#pragma once
// Shakes its object while enabled: from the late step until the next frame begins, the local
// pose is offset by a fresh random amount each frame, for `duration` seconds of game time;
// then the shake disables itself and the pose is as it would have been without it. Enabling
// it again starts a new shake. The offset is lifted again at the start of every frame, so
// whatever else moves the object (a director, a view bob) works on the unshaken pose.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class CameraShake : public Component {
public:
    float duration = 0.5f;      // seconds of game time
    float magnitude = 0.1f;     // largest offset along each axis, world units
    float angle_magnitude = 1;  // largest turn about each axis, degrees
    bool fade_out = true;       // the offsets shrink to nothing over the duration

    static void bind(Binding<CameraShake>& b);

    void on_enable();
    void on_disable();

    // Starts a new shake, or starts the running one over.
    void shake();
    bool shaking() const { return is_active_and_enabled(); }

private:
    friend class CameraSystem;
    void advance(float dt);
    // Takes the offset back off, unless something else has placed the object since.
    void lift();

    float elapsed_ = 0;
    vec3 offset_{0};
    quat turn_ = identity_rotation;
    bool applied_ = false;
    vec3 rest_position_{0};
    quat rest_rotation_ = identity_rotation;
    vec3 shaken_position_{0};
    quat shaken_rotation_ = identity_rotation;
};

}  // namespace fh
