/*
 * Gives the body on its own object one impulse of 200, opposite to the player's forward direction;
 * Go is cleared first, so a missing player or body still uses up the request.
 */
#include "creatures/addforceplanecrash.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace fh {

void addforceplanecrash::bind(Binding<addforceplanecrash>& b) {
    b.field("Go", &addforceplanecrash::Go).field("Player", &addforceplanecrash::Player);
}

void addforceplanecrash::update() {
    if (!Go) return;
    Go = false;
    GameObject* player = Player.get();
    auto* body = game_object().get_component<Rigidbody>();
    if (!player || !body) return;
    body->add_force(-push * player->transform().forward(), ForceMode::Impulse);
}

FH_REGISTER_COMPONENT(addforceplanecrash);

}  // namespace fh
