/*
 * Keeps a level's stock of air strikes, medic kits and shields in step between the preference
 * store and the HUD. The store is seeded and read as the level begins; after that, bound
 * operations drive the class, and a spend lowers the field, saves it and pushes the numbers to the
 * HUD. Code that changes the stored counts elsewhere must call calculate_variable_values
 * afterwards. Otherwise the next spend saves a stale copy: with 1 strike held here and 4 in the
 * store, it would write 0.
 */
#include "menus/store_item_controller.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/object_template.h"
#include "engine/services/pref_store.h"
#include "level/game_helpers.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"

namespace fh {

namespace {
// The aircraft appears beside and below the player and turns to face it.
constexpr vec3 jet_offset{-10, -2, 0};
}  // namespace

void store_item_controller::bind(Binding<store_item_controller>& b) {
    b.field("jet", &store_item_controller::jet);
    b.op<&store_item_controller::set_player_prefs>("set_player_prefs")
        .op<&store_item_controller::calculate_variable_values>(op::calculate_variable_values)
        .op<&store_item_controller::set_gui_values>("set_gui_values")
        .op<&store_item_controller::bombard_enemies>("bombard_enemies")
        .op<&store_item_controller::consume_air_strike>("consume_air_strike")
        .op<&store_item_controller::use_medic_kit>(msg::use_medic_kit);
}

void store_item_controller::awake() { set_player_prefs(); }

void store_item_controller::set_player_prefs() {
    PrefStore& prefs = world().system<PrefStore>();
    const std::pair<std::string_view, int> defaults[] = {
        {key::air_strike_count, 1}, {key::medic_pack_count, 1}, {key::shield_count, 0}};
    // Only absent keys are filled, so a player who has used up the kits keeps a stored 0 and is
    // not handed a new one in each level.
    for (const auto& [key, value] : defaults)
        if (!prefs.has_key(key)) prefs.set_int(key, value);
}

void store_item_controller::start() {
    // The HUD is not found yet, so this first load skips its own push and the explicit
    // set_gui_values below does it.
    calculate_variable_values();
    GameObject* hud = world().find_with_tag(tag::ingamegui);
    gui_script = hud ? hud->get_component<InGameGUI>() : nullptr;
    set_gui_values();
    player = world().find_with_tag(tag::Player);
}

void store_item_controller::calculate_variable_values() {
    const PrefStore& prefs = world().system<PrefStore>();
    air_strike_count = prefs.get_int(key::air_strike_count);
    medic_pack_count = prefs.get_int(key::medic_pack_count);
    shield_count = prefs.get_int(key::shield_count);
    if (gui_script.get()) set_gui_values();
}

void store_item_controller::set_gui_values() {
    if (InGameGUI* gui = gui_script.get()) gui->set_items_gui_values(air_strike_count, medic_pack_count, shield_count);
}

// Looks the player up afresh for each strike, then falls back to the main camera and last to the
// world origin, so there is a point to aim at in every case.
vec3 store_item_controller::strike_target() const {
    World& w = world();
    if (GameObject* p = w.find_with_tag(tag::Player)) return p->transform().position();
    if (Camera* cam = Camera::main(w)) return cam->transform().position();
    return vec3(0);
}

void store_item_controller::bombard_enemies() {
    if (air_strike_count <= 0) return;
    if (!jet) {
        log_line("store_item_controller has no jet to send");
    } else {
        const vec3 p = strike_target();
        // For a target at (5, 1, 20) the aircraft starts at (-5, -1, 20), and look_at then turns
        // it towards the target.
        GameObject& aircraft = world().instantiate(*jet, p + jet_offset, identity_rotation);
        aircraft.transform().look_at(p);
    }
    consume_air_strike();
}

void store_item_controller::consume_air_strike() {
    // This is also bound as an operation of its own, so it repeats the check that keeps the count
    // from going below zero.
    if (air_strike_count > 0) {
        air_strike_count -= 1;
        world().system<PrefStore>().set_int(key::air_strike_count, air_strike_count);
    }
    set_gui_values();
}

// A kit heals the damage taken; at full health (or above, with armour) there is nothing to
// heal, so the kit is kept (using it would even cost the armour's bonus).
void store_item_controller::use_medic_kit() {
    GameObject* p = player.get();
    if (!p || medic_pack_count < 1) return;
    // The health component is optional: a player object without one skips this test and the kit is
    // used.
    if (const player_damage_controller* health = p->get_component<player_damage_controller>();
        health && health->overall_damage <= 0) {
        log_line("health is full: the medic kit is kept");
        play_ui_sound(world(), msg::locked);
        return;
    }
    // The message that arrived here is passed on under the same name to the player object; this
    // class only does the counting.
    p->send_message(msg::use_medic_kit);
    medic_pack_count -= 1;
    world().system<PrefStore>().set_int(key::medic_pack_count, medic_pack_count);
    set_gui_values();
}

FH_REGISTER_COMPONENT(store_item_controller);

}  // namespace fh
