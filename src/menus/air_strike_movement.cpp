/*
 * Flies the aircraft along a straight line past the player and kills the level's targets as it
 * goes. The start lays out the line, asks for the delayed take-off and sets the object's end;
 * updates do nothing until the take-off flag is set, then move the aircraft and launch the killing
 * routine once.
 */
#include "menus/air_strike_movement.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "level/game_names.h"

namespace fh {

namespace {
// The flight runs from this far before the player to this far past it.
constexpr float lead_in = 50;
constexpr float run_out = 150;

// Copies the world's list into references of its own, because the killing routine pauses between
// targets and objects may vanish meanwhile; each reference is checked before use.
std::vector<ObjectRef> refs_with_tag(const World& world, Name tag) {
    const std::vector<GameObject*>& found = world.find_all_with_tag(tag);
    return std::vector<ObjectRef>(found.begin(), found.end());
}
}  // namespace

void air_strike_movement::bind(Binding<air_strike_movement>& b) {
    b.op<&air_strike_movement::make_runable>(op::make_runable);
}

void air_strike_movement::start() {
    World& w = world();
    if (GameObject* player = w.find_with_tag(tag::Player)) {
        player_trans = player;
        const vec3 p = player->transform().position();
        // The world's forward axis seen from the aircraft, which faces the player: the
        // flight line crosses the player's post side to side.
        const vec3 d = transform().inverse_transform_direction(axis::forward);
        // The direction must be read before the aircraft is moved and turned below, since it
        // depends on its present rotation. The line is 200 units long, about 1.7 s at speed 120,
        // so it ends well within the 8 s lifetime.
        start_pos = p - lead_in * d;
        final_pos = p + run_out * d;
        transform().set_position(start_pos);
        transform().look_at(p);
        if (GameObject* voice = w.find_with_tag(tag::interactive_sound)) voice->send_message(msg::play_request_air_support);
        invoke(op::make_runable, wait_before_flight);
    } else {
        log_line("Player not found");
    }
    // Set on both paths, so an aircraft that found no player is removed too.
    w.destroy(game_object(), lifetime);
}

void air_strike_movement::make_runable() { can_move = true; }

void air_strike_movement::update() {
    if (!can_move || !player_trans.get()) return;
    transform().set_position(move_towards(transform().position(), final_pos, speed * time().delta));
    // The flag lets only the first moving update start the routine; later ones just move.
    if (!call_destruction) {
        call_destruction = true;
        start_routine(destroy_all_enemies());
    }
}

Routine air_strike_movement::destroy_all_enemies() {
    const std::vector<ObjectRef> targets = refs_with_tag(world(), tag::enemy_soldier);
    for (const ObjectRef& target : targets) {
        if (GameObject* o = target.get()) o->send_message(msg::die_with_air_strike);
        co_await wait_seconds(kill_gap);
    }
    // These objects are looked up only after the last soldier's turn, and are all hit without a
    // pause between them.
    for (const ObjectRef& body : refs_with_tag(world(), tag::Enemy))
        if (GameObject* o = body.get()) o->send_message(msg::damage, body_damage);
}

FH_REGISTER_COMPONENT(air_strike_movement);

}  // namespace fh
