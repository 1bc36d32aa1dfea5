/*
 * Averages the frame rate over intervals of updateInterval seconds and adds each average to totals
 * shared by the whole process. Update gathers samples and calls finish_interval when the time is
 * used up, which also starts the next interval.
 */
#include "level/hud_fps.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace fh {

namespace {
#ifdef FH_DEVELOPMENT_BUILD
constexpr bool development_build = true;
#else
constexpr bool development_build = false;
#endif
const Color slow_colour{1.f, 0.92156863f, 0.015686275f, 1.f};
const Color fast_colour{0.f, 1.f, 0.f, 1.f};
constexpr double smooth_rate = 30;
}  // namespace

void HUDFPS::bind(Binding<HUDFPS>& b) { b.field("updateInterval", &HUDFPS::updateInterval); }

void HUDFPS::start() {
    if (!development_build)
        if (Text* label = game_object().get_component<Text>()) label->set_enabled(false);
    timeleft = updateInterval;
}

void HUDFPS::update() {
    const Time& t = time();
    // A frozen game (start panel, pause, shops) is not measured.
    if (t.scale <= 0) return;
    timeleft -= t.delta;
    // Scale over delta: scale 1 with delta 0.02 and scale 0.5 with delta 0.01 both add 50.
    accum += t.scale / t.delta;
    frames += 1;
    if (timeleft <= 0) finish_interval();
}

void HUDFPS::finish_interval() {
    const double rate = accum / frames;
    if (development_build)
        if (Text* label = game_object().get_component<Text>()) {
            char shown[64];
            std::snprintf(shown, sizeof shown, "%.2f FPS", rate);
            label->set_text(shown);
            label->color = rate < smooth_rate ? slow_colour : fast_colour;
        }
    // A zero delta makes the rate infinite; added once, it would spoil the process-wide sum for
    // good.
    if (!std::isinf(rate)) {
        frame_counter += 1;
        frame_rates += rate;
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

FH_REGISTER_COMPONENT(HUDFPS);

}  // namespace fh
