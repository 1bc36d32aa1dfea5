#include "engine/anim/animation_state.h"

namespace fh {

void AnimationState::set_time(float seconds) {
    time_ = seconds;
    // Back at the start, the events there are part of the coming pass.
    pass_begun_ = seconds <= 0;
    ++serial_;
}

void AnimationState::start() {
    set_time(0);
    playing_ = true;
}

void AnimationState::halt() {
    set_time(0);
    playing_ = false;
    weight_ = target_weight_ = 0;
    fade_rate_ = 0;
    stop_when_faded_ = false;
}

}  // namespace fh
