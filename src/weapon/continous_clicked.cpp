/*
 * Passes a held button on to the player's input controller: start finds the controller through the
 * player's tag, and update calls shoot_pressed each frame while the button is down.
 */
#include "weapon/continous_clicked.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "level/game_names.h"
#include "weapon/fps_input_controller.h"

namespace fh {

void continous_clicked::bind(Binding<continous_clicked>& b) {
    b.field("input_controller_script", &continous_clicked::input_controller_script);
}

void continous_clicked::start() {
    GameObject* player = world().find_with_tag(tag::Player);
    if (!player) {
        log_line("fire button found no player");
        return;
    }
    // Replaces whatever the scene configured for this field. The lookup happens once, so the
    // player must exist when start runs; with no controller, update does nothing.
    input_controller_script = player->get_component<FPSInputController>();
    if (!input_controller_script) log_line("fire button found no input controller on the player");
}

void continous_clicked::update() {
    const Button* button = game_object().get_component<Button>();
    if (!button || !button->pressed()) return;
    if (FPSInputController* input = input_controller_script.get()) input->shoot_pressed();
}

FH_REGISTER_COMPONENT(continous_clicked);

}  // namespace fh
