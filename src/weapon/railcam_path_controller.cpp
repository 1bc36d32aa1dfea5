/*
 * Binds the track and box fields once, so derived controllers take them over through b.base.
 */
#include "weapon/railcam_path_controller.h"

#include "engine/camera/dolly_track.h"
#include "engine/physics/box_collider.h"

namespace fh {

void RailcamPathController::bind(Binding<RailcamPathController>& b) {
    b.field("path", &RailcamPathController::path).field("boxCollider", &RailcamPathController::boxCollider);
}

}  // namespace fh
