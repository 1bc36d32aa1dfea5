/*
 * Adds a random offset to the object's local pose in the late step and takes it off again. advance
 * remembers the pose before and after the offset, and lift uses the pair to restore the first,
 * whether at the next frame's start, on disable or before a new offset.
 */
#include "engine/camera/camera_shake.h"

#include "engine/camera/camera_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void CameraShake::bind(Binding<CameraShake>& b) {
    b.field("duration", &CameraShake::duration).range(0, 1e6);
    b.field("magnitude", &CameraShake::magnitude).range(0, 1e6);
    b.field("angle_magnitude", &CameraShake::angle_magnitude).range(0, 180);
    b.field("fade_out", &CameraShake::fade_out);
    b.op<&CameraShake::shake>("shake");
}

void CameraShake::on_enable() {
    elapsed_ = 0;
    offset_ = vec3(0);
    turn_ = identity_rotation;
    applied_ = false;
    world().system<CameraSystem>().add(*this);
}

void CameraShake::on_disable() {
    world().system<CameraSystem>().remove(*this);
    lift();
}

void CameraShake::shake() {
    if (enabled()) {
        // Only the clock restarts; the offset in place stays until it is next lifted.
        elapsed_ = 0;
        return;
    }
    set_enabled(true);
}

void CameraShake::lift() {
    if (!applied_) return;
    applied_ = false;
    Transform& t = transform();
    // An exact match means nothing has moved the object since. Otherwise the newer pose wins and
    // is left alone.
    if (t.local_position() == shaken_position_ && t.local_rotation() == shaken_rotation_) {
        t.set_local_position(rest_position_);
        t.set_local_rotation(rest_rotation_);
    }
}

void CameraShake::advance(float dt) {
    // Frozen game time holds the last offset rather than drawing new ones.
    if (dt > 0) {
        elapsed_ += dt;
        // The small margin keeps rounding in the summed frame times from adding an extra frame.
        // Disabling runs on_disable, which leaves the list and lifts the offset.
        if (elapsed_ + 1e-6f >= duration) {
            set_enabled(false);
            return;
        }
        // With a duration of 0.5, a magnitude of 0.1 has shrunk to 0.075 after 0.125 seconds.
        const float strength = fade_out && duration > 0 ? 1 - elapsed_ / duration : 1;
        const float m = magnitude * strength, a = angle_magnitude * strength;
        Random& r = random();
        // Braces fix the order of the draws; a function's arguments have none, and compilers
        // differ (the desktop's drew the last angle first, the browser build's the first).
        offset_ = {r.range_float(-m, m), r.range_float(-m, m), r.range_float(-m, m)};
        turn_ = euler(vec3{r.range_float(-a, a), r.range_float(-a, a), r.range_float(-a, a)});
    }
    // Lifting first keeps offsets from piling up if the last one is still applied.
    lift();
    Transform& t = transform();
    rest_position_ = t.local_position();
    rest_rotation_ = t.local_rotation();
    t.set_local_position(rest_position_ + offset_);
    t.set_local_rotation(rest_rotation_ * turn_);
    // Read back from the transform, so lift compares with what it really holds.
    shaken_position_ = t.local_position();
    shaken_rotation_ = t.local_rotation();
    applied_ = true;
}

FH_REGISTER_COMPONENT(CameraShake);

}  // namespace fh
