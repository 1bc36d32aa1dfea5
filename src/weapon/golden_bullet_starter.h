#pragma once
// The golden bullet's start: the fire sound as it appears, then on its first frame the barrel
// and the muzzle flash are left behind in the world and the flight begins.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class golden_bullet_starter : public Component {
public:
    ObjectRef barrel_obj;  // stays behind for half a second
    ObjectRef muzzle;      // shown for a second
    bool reached = false;
    // An approach from `start` to `end` that the first frame cuts short.
    vec3 start_pos{0};
    vec3 end_pos{0};
    float speed = 20;

    static void bind(Binding<golden_bullet_starter>& b);

    void on_enable();
    void start();
    void update();
};

}  // namespace fh
