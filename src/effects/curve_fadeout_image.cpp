/*
 * Moves an image's alpha toward a target while `incrementStep` runs from 0 to 1. `set_up` takes
 * the image's colour and restarts the progress, and `update` blends and advances it, then may
 * switch the object off.
 */
#include "effects/curve_fadeout_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

namespace {
// At or below this time scale each frame also takes a fixed step, so 34 frames always finish.
constexpr float slow_motion_scale = 0.9f;
constexpr float slow_motion_step = 0.03f;

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
}  // namespace

void curve_fadeout_image::bind(Binding<curve_fadeout_image>& b) {
    b.field("curve", &curve_fadeout_image::curve)
        .field("speed", &curve_fadeout_image::speed).range(0, 1000)
        .field("incrementStep", &curve_fadeout_image::incrementStep)
        .field("QuickSlideOnEnable", &curve_fadeout_image::QuickSlideOnEnable)
        .field("first_time", &curve_fadeout_image::first_time)
        .field("initial_color", &curve_fadeout_image::initial_color)
        .field("target_color", &curve_fadeout_image::target_color)
        .field("this_image", &curve_fadeout_image::this_image)
        .field("initial_offset", &curve_fadeout_image::initial_offset).range(0, 1)
        .field("final_offset", &curve_fadeout_image::final_offset).range(0, 1)
        .field("should_disable", &curve_fadeout_image::should_disable);
}

void curve_fadeout_image::start() {
    first_time = false;
    set_up();
}

// The first enable comes before the first frame, which does the set-up itself.
void curve_fadeout_image::on_enable() {
    if (!first_time) set_up();
}

void curve_fadeout_image::set_up() {
    this_image = get_component<Image>();
    Image* image = this_image.get();
    if (!image) return;
    initial_color = image->color;
    // Keeps the image's own red, green and blue, so the blend in `update` changes only alpha. With
    // `QuickSlideOnEnable` off, progress is not reset and a finished fade stays finished.
    target_color = with_alpha(image->color, final_offset);
    if (QuickSlideOnEnable) {
        image->color = with_alpha(image->color, initial_offset);
        incrementStep = 0;
    }
}

void curve_fadeout_image::update() {
    Image* image = this_image.get();
    if (!image) return;
    if (incrementStep < 1) {
        if (time().scale <= slow_motion_scale) {
            incrementStep += slow_motion_step;
            image->color += (target_color - image->color) * std::clamp(incrementStep, 0.f, 1.f);
        }
        // Each frame closes a share of the gap that is left, not of the whole range: with the
        // curve at 0.5, alpha goes from 0.5 to 0.75 and then 0.875 toward 1. The clamp prevents
        // overshoot.
        image->color += (target_color - image->color) * std::clamp(curve.evaluate(incrementStep), 0.f, 1.f);
        incrementStep += speed * time().delta;
        return;
    }
    // Reached on the update after progress gets to 1, so the last blended colour is set before the
    // object goes inactive.
    if (should_disable) game_object().set_active(false);
}

FH_REGISTER_COMPONENT(curve_fadeout_image);

}  // namespace fh
