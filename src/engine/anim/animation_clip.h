#pragma once
// One clip of a LegacyAnimation, as scene data gives it: its length in seconds, whether it
// loops, its playback speed, the events it calls, and the object's local position and
// rotation keyed over the clip's time (a camera move, say).
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"

namespace fh {

// Three curves over clip seconds, one per axis; an axis without keys is left as it is.
struct AxisCurves {
    Curve x, y, z;

    bool keyed() const { return !x.keys.empty() || !y.keys.empty() || !z.keys.empty(); }
    vec3 evaluate(float t, vec3 unkeyed) const {
        return {x.keys.empty() ? unkeyed.x : x.evaluate(t), y.keys.empty() ? unkeyed.y : y.evaluate(t),
                z.keys.empty() ? unkeyed.z : z.evaluate(t)};
    }
    static void bind(FieldList<AxisCurves>& f) {
        f.field("x", &AxisCurves::x).field("y", &AxisCurves::y).field("z", &AxisCurves::z);
    }
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;  // otherwise it plays once and stops at its end
    float speed = 1;
    std::vector<AnimationEvent> events;
    AxisCurves local_position;       // units
    AxisCurves local_euler_angles;   // degrees

    bool keys_transform() const { return local_position.keyed() || local_euler_angles.keyed(); }

    static void bind(FieldList<AnimationClip>& f) {
        f.field("name", &AnimationClip::name);
        f.field("length", &AnimationClip::length).at_least(0.001);
        f.field("loop", &AnimationClip::loop);
        f.field("speed", &AnimationClip::speed);
        f.field("events", &AnimationClip::events);
        f.field("local_position", &AnimationClip::local_position);
        f.field("local_euler_angles", &AnimationClip::local_euler_angles);
    }
};

}  // namespace fh
