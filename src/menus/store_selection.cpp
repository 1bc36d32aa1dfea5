/*
 * Runs a coin shop panel on top of the preference store, in a menu or inside a level. Showing the
 * panel reloads coins and counts and, when the scene has a player, stops time. A purchase is
 * checked against the loaded coins, and the new balance is saved before the goods, after which
 * everything is reloaded. Hiding the panel sets time running again, except when a level's shop
 * steps aside for the coin offer.
 */
#include "menus/store_selection.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_helpers.h"
#include "level/game_names.h"
#include "level/set_time_scale.h"
#include "menus/purchase_meta.h"

namespace fh {

void store_selection::bind(Binding<store_selection>& b) {
    b.field("nec_panel", &store_selection::nec_panel);
    b.op<&store_selection::set_prev_panel>(msg::set_prev_panel)
        .op<&store_selection::get_count_of_items>("get_count_of_items")
        .op<&store_selection::buy_medic_pack>("buy_medic_pack")
        .op<&store_selection::buy_air_strike_pack>("buy_air_strike_pack")
        .op<&store_selection::buy_armour_pack>("buy_armour_pack")
        .op<&store_selection::back_pressed>("back_pressed")
        .op<&store_selection::Panel_open>("Panel_open");
}

bool store_selection::player_in_scene() const { return world().find_with_tag(tag::Player) != nullptr; }

void store_selection::start() {
    // Settled before the counts are loaded, because get_count_of_items tells the level's item
    // keeper to reload only when this is true.
    is_game_play = player_in_scene();
    get_count_of_items();
    if (is_game_play) set_time_scale(world(), 0);
}

void store_selection::on_enable() {
    // A level opens its shop before the shop's first frame; it freezes play all the same.
    if (!is_game_play) is_game_play = player_in_scene();
    if (is_game_play) set_time_scale(world(), 0);
    get_count_of_items();
}

// The exchange reads and clears the flag in one step, and stands first in the condition so that it
// is cleared in a menu too. The exemption therefore covers a single hide, and the next one
// restores time.
void store_selection::on_disable() {
    // Stepping over to the coin offer is not a return to play: a level stays frozen until
    // the player comes back and leaves the shop.
    if (std::exchange(to_coin_offer_, false) && is_game_play) return;
    set_time_scale(world(), 1);
}

void store_selection::set_prev_panel(GameObject* obj) { prev_panel = obj; }

void store_selection::get_count_of_items() {
    World& w = world();
    const PrefStore& prefs = w.system<PrefStore>();
    total_coins = prefs.get_int(key::total_coins);
    total_medi_pack = prefs.get_int(key::medic_pack_count);
    total_air_strike_pack = prefs.get_int(key::air_strike_count);
    // The level's keeper holds its own copies of the counts. Without this reload it would miss a
    // purchase, and its next spend would write the old number over the new one.
    if (is_game_play)
        if (GameObject* keeper = w.find_with_tag(tag::store_item_controller))
            if (Component* c = component_named(*keeper, "store_item_controller")) c->call(op::calculate_variable_values);
    refresh_value_displays(w);
}

void store_selection::open_coin_offer() {
    GameObject* offer = nec_panel.get();
    if (!offer) {
        log_line("store_selection has no coin offer to open");
        return;
    }
    offer->set_active(true);
    offer->send_message(msg::set_prev_panel, game_object().ref());
    // Raised before the panel is hidden, since on_disable reads it to tell this step from leaving
    // the shop.
    to_coin_offer_ = true;
    game_object().set_active(false);
}

// A false result means nothing was charged, so callers must grant the item only on true. Coins
// equal to the price are enough: 250 coins buy a 250 pack and leave 0, while 249 open the offer.
bool store_selection::spend(const purchase_meta* item) {
    if (!item) {
        log_line("store_selection: the pressed button has no purchase_meta");
        return false;
    }
    if (total_coins < item->price) {
        open_coin_offer();
        return false;
    }
    total_coins -= item->price;
    world().system<PrefStore>().set_int(key::total_coins, total_coins);
    return true;
}

// The count parameter refers to one of this panel's totals and must belong to the same item as the
// key. With 2 kits held, a pack of 3 saves 5, and the reload then reads that 5 back into the
// field.
void store_selection::buy_pack(GameObject* obj_clicked, int& count, std::string_view key) {
    const purchase_meta* item = obj_clicked ? obj_clicked->get_component<purchase_meta>() : nullptr;
    if (spend(item)) {
        count += item->number_of_items;
        world().system<PrefStore>().set_int(key, count);
        get_count_of_items();
    }
    play_ui_sound(world(), msg::buy_Sound_click);
}

void store_selection::buy_medic_pack(GameObject* obj_clicked) {
    buy_pack(obj_clicked, total_medi_pack, key::medic_pack_count);
}

void store_selection::buy_air_strike_pack(GameObject* obj_clicked) {
    buy_pack(obj_clicked, total_air_strike_pack, key::air_strike_count);
}

void store_selection::buy_armour_pack(GameObject* obj_clicked) {
    const purchase_meta* item = obj_clicked ? obj_clicked->get_component<purchase_meta>() : nullptr;
    if (spend(item)) {
        PrefStore& prefs = world().system<PrefStore>();
        // Armour is kept as a state and not as a count, so the purchase sets two keys instead of
        // adding to a total.
        prefs.set_int(key::armour_selected, 0);
        prefs.set_int(key::armour_equipped, 1);
        get_count_of_items();
    }
    play_ui_sound(world(), msg::Click);
}

void store_selection::back_pressed() {
    set_shown(prev_panel, true);
    // The coin-offer flag is down on this path, so hiding the panel lets time run at 1 again.
    game_object().set_active(false);
    play_ui_sound(world(), msg::play_back_sound);
}

void store_selection::Panel_open(int) {}

FH_REGISTER_COMPONENT(store_selection);

}  // namespace fh
