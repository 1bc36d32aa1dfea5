/*
 * Sets the game's time scale to the configured slow value or to 1, through the traced
 * set_time_scale.
 */
#include "level/time_scale_controller.h"

#include "engine/core/world.h"
#include "level/set_time_scale.h"

namespace fh {

void TimeScaleController::bind(Binding<TimeScaleController>& b) {
    b.field("slowTimeScale", &TimeScaleController::slowTimeScale).range(0, 100);
    b.op<&TimeScaleController::SlowDownTime>("SlowDownTime").op<&TimeScaleController::SpeedUpTime>("SpeedUpTime");
}

void TimeScaleController::SlowDownTime() { set_time_scale(world(), slowTimeScale); }

// Goes to 1, not to the scale in force before SlowDownTime, so slow-downs do not nest.
void TimeScaleController::SpeedUpTime() { set_time_scale(world(), 1); }

FH_REGISTER_COMPONENT(TimeScaleController);

}  // namespace fh
