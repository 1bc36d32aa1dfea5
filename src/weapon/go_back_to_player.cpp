/*
 * Flies its object back to the player once start_backing has armed it, then ends the golden shot.
 * The player is looked up once, in start; each update then turns towards the target while that
 * exists, steps towards the player and measures the distance left. Arrival clears the shared
 * golden-bullet flag, drops the film framing and destroys the object.
 */
#include "weapon/go_back_to_player.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "level/game_names.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/last_shot_film.h"

namespace fh {

namespace {
constexpr float near_enough = 5;
}

void goBack_to_player::bind(Binding<goBack_to_player>& b) {
    b.field("speed", &goBack_to_player::speed);
    b.op<&goBack_to_player::start_backing>(msg::start_backing).op<&goBack_to_player::finish_the_camera>("finish_the_camera");
}

void goBack_to_player::start() {
    if (GameObject* player = world().find_with_tag(tag::Player)) player_trans = player->ref();
}

void goBack_to_player::start_backing(GameObject* target) {
    start_going_back = true;
    target_obj = ObjectRef(target);
}

void goBack_to_player::update() {
    if (!start_going_back) return;
    Transform& t = transform();
    if (GameObject* target = target_obj.get()) t.look_at(target->transform().position());
    GameObject* player = player_trans.get();
    if (!player) return;
    const vec3 home = player->transform().position();
    // The step grows with the frame time: at speed 300 a frame of 0.02 s covers up to 6 units.
    t.set_position(move_towards(t.position(), home, speed * time().delta));
    const float left = distance(t.position(), home);
    if (left < near_enough || left == 0) finish_the_camera();
}

void goBack_to_player::finish_the_camera() {
    start_going_back = false;
    golden_effect_controller::is_golden_bullet = false;
    frame_as_film(world(), false);
    trace(world(), "camera", {{"view", std::string("player")}});
    world().destroy(game_object());
}

FH_REGISTER_COMPONENT(goBack_to_player);

}  // namespace fh
