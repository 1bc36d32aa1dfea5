#pragma once
// One finger on the screen as the game sees it during a frame.
#include "engine/core/math.h"

namespace fh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    TouchPhase phase = TouchPhase::Canceled;
    vec2 position{0};        // pixels, origin at the bottom-left of the screen
    vec2 delta_position{0};  // movement since the previous frame
    vec2 start_position{0};  // where the finger came down
    float delta_time = 0;    // real seconds between the touch's last two changes
};

}  // namespace fh
