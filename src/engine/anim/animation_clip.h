#pragma once
// One clip of a LegacyAnimation, as scene data gives it: its length in seconds, whether it
// loops, its playback speed and the events it calls.
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"

namespace fh {

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;  // otherwise it plays once and stops at its end
    float speed = 1;
    std::vector<AnimationEvent> events;

    static void bind(FieldList<AnimationClip>& f) {
        f.field("name", &AnimationClip::name);
        f.field("length", &AnimationClip::length).at_least(0.001);
        f.field("loop", &AnimationClip::loop);
        f.field("speed", &AnimationClip::speed);
        f.field("events", &AnimationClip::events);
    }
};

}  // namespace fh
