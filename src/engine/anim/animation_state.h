#pragma once
// The playing state of one clip of a LegacyAnimation: where it is, how fast it runs, and its
// blend weight. Time keeps growing in a looping clip (the fraction of the normalised time is
// the place in the cycle); a clip that plays once stops at its end and keeps its end time,
// so a reader polling the normalised time sees it complete.
#include <cstdint>
#include <string>

#include "engine/anim/animation_clip.h"

namespace fh {

class AnimationState {
public:
    const std::string& name() const { return clip_.name; }
    const AnimationClip& clip() const { return clip_; }
    float length() const { return clip_.length; }
    bool loop() const { return clip_.loop; }

    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds);
    float normalized_time() const { return static_cast<float>(time_ / clip_.length); }
    void set_normalized_time(float t) { set_time(t * clip_.length); }

    float speed = 1;
    bool playing() const { return playing_; }
    float weight() const { return weight_; }

private:
    friend class LegacyAnimation;
    explicit AnimationState(AnimationClip clip) : speed(clip.speed), clip_(std::move(clip)) {}
    void start();   // from the beginning
    void halt();    // stopped and rewound

    AnimationClip clip_;
    double time_ = 0;
    bool playing_ = false;
    bool pass_begun_ = false;  // events at the current time still to fire
    float weight_ = 0;
    float target_weight_ = 0;
    float fade_rate_ = 0;  // weight per second; 0 means no fade running
    bool stop_when_faded_ = false;
    std::uint32_t serial_ = 0;  // bumped whenever the time jumps
};

}  // namespace fh
