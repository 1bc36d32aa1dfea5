/*
 * Moves a panel back to the rest position recorded in awake(), with incrementStep as progress from
 * 0 to 1. start() begins the first slide and on_enable() the later ones; update() then advances it
 * unless held() says to wait.
 */
#include "effects/curve_move.h"

#include <algorithm>

#include "ads/custom_interstitial.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

namespace {
// Under deep slow motion each frame also takes a fixed step, so a paused game still slides.
constexpr float frozen_scale = 0.1f;
// At a time scale of zero this finishes a slide in about 40 frames.
constexpr float frozen_step = 0.025f;
constexpr float show_next_at = 0.4f;
}  // namespace

void curveMove::bind(Binding<curveMove>& b) {
    b.field("rate_us_panel_", &curveMove::rate_us_panel_)
        .field("curve", &curveMove::curve)
        .field("speed", &curveMove::speed).range(0, 1000)
        .field("targetToReach", &curveMove::targetToReach)
        .field("incrementStep", &curveMove::incrementStep)
        .field("QuickSlideOnEnable", &curveMove::QuickSlideOnEnable)
        .field("quickSlideDistance", &curveMove::quickSlideDistance)
        .field("first_time", &curveMove::first_time)
        .field("next_obj", &curveMove::next_obj)
        .field("once", &curveMove::once);
}

// Must be read before begin_slide() displaces the panel.
void curveMove::awake() { targetToReach = transform().position(); }

void curveMove::start() {
    first_time = false;
    begin_slide();
}

void curveMove::on_enable() {
    // An enable that precedes start() is skipped, or the panel would be displaced twice.
    if (!first_time) begin_slide();
}

void curveMove::begin_slide() {
    once = false;
    show_next(false);
    // Without the quick slide, progress is not reset, so next_obj hidden above return on the next
    // free update if it already stands past 0.4.
    if (!QuickSlideOnEnable) return;
    Transform& t = transform();
    t.set_position(t.position() + t.rotation() * quickSlideDistance);
    incrementStep = 0;
}

void curveMove::show_next(bool on) {
    for (const ObjectRef& o : next_obj)
        if (GameObject* g = o.get()) g->set_active(on);
}

// Waits while the full-screen promotion covers the screen, or while the rate panel is up.
bool curveMove::held() const {
    if (Custom_Interstitial::custom_ins_started) return true;
    const GameObject* rate = rate_us_panel_.get();
    return rate && rate->active_in_hierarchy();
}

void curveMove::update() {
    if (held()) return;
    // Tested before the finished check, so a long frame that jumps progress past 1 still reveals
    // next_obj.
    if (incrementStep >= show_next_at && !once) {
        once = true;
        show_next(true);
    }
    if (incrementStep >= 1) return;
    Transform& t = transform();
    if (time().scale <= frozen_scale) {
        incrementStep += frozen_step;
        t.set_position(t.position() + (targetToReach - t.position()) * std::clamp(incrementStep, 0.f, 1.f));
    }
    // The curve gives a share of the remaining gap, not of the whole path: at 0.25, a gap of 200
    // shrinks to 150, then 112.5. A value of 1 lands on the target.
    t.set_position(t.position() + (targetToReach - t.position()) * std::clamp(curve.evaluate(incrementStep), 0.f, 1.f));
    incrementStep += speed * time().delta;
}

FH_REGISTER_COMPONENT(curveMove);

}  // namespace fh
