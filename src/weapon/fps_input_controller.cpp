/*
 * Finds the GunHanddle on its own object as it wakes and forwards fire and zoom requests to it,
 * dropping them when there is no holder.
 */
#include "weapon/fps_input_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "weapon/gun_handdle.h"

namespace fh {

void FPSInputController::bind(Binding<FPSInputController>& b) {
    b.op<&FPSInputController::shoot_pressed>("shoot_pressed").op<&FPSInputController::zoom_pressed>("zoom_pressed");
}

void FPSInputController::awake() { gunHanddle = game_object().get_component<GunHanddle>(); }

// Applied at each enable rather than once, so re-enabling restores a target changed meanwhile.
void FPSInputController::on_enable() { world().system<Screen>().target_frame_rate = 60; }

void FPSInputController::shoot_pressed() {
    if (GunHanddle* holder = gunHanddle.get()) holder->Shoot();
}

void FPSInputController::zoom_pressed() {
    if (GunHanddle* holder = gunHanddle.get()) holder->Zoom();
}

FH_REGISTER_COMPONENT(FPSInputController);

}  // namespace fh
