/*
 * Puts a camera cart on a track and aims its virtual camera. awake finds both parts, and InitDolly
 * then uses whichever of them exist.
 */
#include "weapon/camera_cart_controller.h"

#include "engine/camera/dolly_cart.h"
#include "engine/camera/dolly_track.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"

namespace fh {

void CameraCartController::bind(Binding<CameraCartController>& b) {
    b.field("followTarget", &CameraCartController::followTarget);
}

void CameraCartController::awake() {
    cart = game_object().get_component<DollyCart>();
    virtualCamera = game_object().get_component_in_children<VirtualCamera>(true);
}

void CameraCartController::InitDolly(DollyTrack* track, Transform* target, float speed) {
    DollyCart* c = cart.get();
    if (c) {
        if (speed != 0) c->speed = speed;
        c->track = track;
        // Called once the new track is set, so that the cart is placed on that one.
        c->place();
    }
    VirtualCamera* v = virtualCamera.get();
    // A null target clears the look-at; with followTarget off it is left untouched.
    if (followTarget && v) v->set_look_at(target ? &target->game_object() : nullptr);
}

FH_REGISTER_COMPONENT(CameraCartController);

}  // namespace fh
