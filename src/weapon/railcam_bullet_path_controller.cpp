/*
 * Answers every path check with yes, ignoring target, distance and orientation, and binds mask on
 * top of the base fields.
 */
#include "weapon/railcam_bullet_path_controller.h"

namespace fh {

void RailcamBulletPathController::bind(Binding<RailcamBulletPathController>& b) {
    b.base<RailcamPathController>();
    b.field("mask", &RailcamBulletPathController::mask);
}

bool RailcamBulletPathController::CheckIfPathISClear(Transform&, float, quat) { return true; }

FH_REGISTER_COMPONENT(RailcamBulletPathController);

}  // namespace fh
