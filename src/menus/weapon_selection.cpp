/*
 * Drives a weapon carousel: one card object per weapon, coin purchases, and the step on to the
 * level panel. Weapon numbers double as indexes into guns, and the normal cycle starts at 1,
 * leaving slot 0 out. current_weapon is the card on show, while the weapon taken into a level is
 * held by game_data. Browsing moves only the first; set_game_data_values copies it to the second
 * together with that weapon's stored clip size, damage and zoom.
 */
#include "menus/weapon_selection.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/game_data.h"
#include "level/game_helpers.h"
#include "level/game_names.h"
#include "menus/guns.h"

namespace fh {
namespace {

// The whole text must be one non-negative integer: "250" gives 250, while an empty label, "250
// coins", " 250", "-5" or a number too big for int gives no price.
std::optional<int> parse_price(const std::string& s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}
}  // namespace

void weapon_selection::bind(Binding<weapon_selection>& b) {
    b.field("guns", &weapon_selection::guns)
        .field("total_weapons", &weapon_selection::total_weapons)
        .range(1, 1000)
        .field("not_enough_coinobj", &weapon_selection::not_enough_coinobj)
        .field("level_sel_panel", &weapon_selection::level_sel_panel)
        .field("main_menu_panel", &weapon_selection::main_menu_panel)
        .field("next_button", &weapon_selection::next_button);
    // next_weapon_btn_click has two overloads, so each cast picks one. The version taking a number
    // is reached under the name show_weapon.
    b.op<&weapon_selection::activate_weapon>("activate_weapon")
        .op<&weapon_selection::set_game_data_values>("set_game_data_values")
        .op<&weapon_selection::disable_all>("disable_all")
        .op<static_cast<void (weapon_selection::*)()>(&weapon_selection::next_weapon_btn_click)>("next_weapon_btn_click")
        .op<&weapon_selection::prev_weapon_btn_click>("prev_weapon_btn_click")
        .op<static_cast<void (weapon_selection::*)(int)>(&weapon_selection::next_weapon_btn_click)>("show_weapon")
        .op<&weapon_selection::buy_weapon>("buy_weapon")
        .op<&weapon_selection::next_pressed>("next_pressed")
        .op<&weapon_selection::back_pressed>("back_pressed")
        .op<&weapon_selection::show_total_coins>("show_total_coins");
}

// Back from the coin offer the player finds the card they tried to buy, and the weapon they
// had taken stays taken.
void weapon_selection::on_enable() {
    show_total_coins();
    // Zero means no card is waiting, which works because cards count from 1. Only buy_weapon sets
    // it, on the way to the coin offer, and clearing it here makes the following opening an
    // ordinary one.
    if (return_to_card_ > 0) {
        disable_all();
        current_weapon = return_to_card_;
        return_to_card_ = 0;
        show_card(current_weapon, true);
        return;
    }
    // The order matters: activate_weapon first brings current_weapon back to the taken weapon, and
    // the next call saves current_weapon. Reversed, a card left on show by browsing would become
    // the taken weapon.
    activate_weapon();
    set_game_data_values();
}

bool weapon_selection::owned(int weapon) const {
    return world().system<PrefStore>().get_int(key::weapons_unlocked(weapon)) != 0;
}

// Numbers without a slot are ignored. The next button follows the card being shown and is left
// alone when one is hidden, so callers can hide and show cards in a loop without upsetting it.
void weapon_selection::show_card(int n, bool on) {
    if (n < 0 || n >= static_cast<int>(guns.size())) return;
    if (GameObject* o = guns[static_cast<std::size_t>(n)].get()) o->set_active(on);
    if (on) set_shown(next_button, owned(n));
}

void weapon_selection::sound(Name message) { play_ui_sound(world(), message); }

void weapon_selection::activate_weapon() {
    int n = game_data::Instance(world())->ist_weapon_no();
    // With 6 slots the valid numbers are 1 to 5, so 0 or 6 falls back to weapon 1.
    if (n < 1 || n >= static_cast<int>(guns.size())) {
        log_line("guns number is wrongly selected");
        n = 1;
    }
    for (int i = 1; i < static_cast<int>(guns.size()); ++i) show_card(i, i == n);
    current_weapon = n;
}

// Takes whatever card is on show without asking whether it is owned; next_pressed makes that check
// before calling.
void weapon_selection::set_game_data_values() {
    game_data* data = game_data::Instance(world());
    data->set_ist_weapon_no(current_weapon);
    const PrefStore& prefs = world().system<PrefStore>();
    data->ist_clip_size = prefs.get_int(key::weapon_clipsize(current_weapon));
    data->ist_damage = prefs.get_int(key::weapon_damage(current_weapon));
    data->zoom = prefs.get_int(key::weapon_zoom(current_weapon));
}

void weapon_selection::disable_all() {
    for (int i = 1; i < static_cast<int>(guns.size()); ++i) show_card(i, false);
}

void weapon_selection::next_weapon_btn_click() {
    show_card(current_weapon, false);
    // With 5 weapons, 4 goes to 5 and 5 wraps to 1. total_weapons is configured apart from guns,
    // and should be one less than the number of slots, as a number past the last slot shows no
    // card.
    current_weapon = current_weapon + 1 > total_weapons ? 1 : current_weapon + 1;
    show_card(current_weapon, true);
    sound(msg::Click);
}

void weapon_selection::prev_weapon_btn_click() {
    show_card(current_weapon, false);
    // The same ring backwards: with 5 weapons, 1 wraps to 5.
    current_weapon = current_weapon - 1 <= 0 ? total_weapons : current_weapon - 1;
    show_card(current_weapon, true);
    sound(msg::Click);
}

void weapon_selection::next_weapon_btn_click(int num) {
    // A jump can come from any card, so every slot is hidden, slot 0 included, before the
    // requested one is shown.
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) show_card(i, false);
    current_weapon = num > total_weapons ? 1 : num;
    show_card(current_weapon, true);
    sound(msg::Click);
}

// The price charged is read from the label object passed in, so the text on the card must stay a
// bare number. Price, ownership and coins are checked in that order, and nothing is written until
// all three have passed.
void weapon_selection::buy_weapon(GameObject* coins_req) {
    const Text* label = coins_req ? coins_req->get_component<Text>() : nullptr;
    const auto price = label ? parse_price(label->text) : std::nullopt;
    if (!price) {
        log_line("the price label of weapon " + std::to_string(current_weapon) + " holds no price");
        return;
    }
    if (owned(current_weapon)) {
        log_line("weapon " + std::to_string(current_weapon) + " is owned already: nothing to pay");
        sound(msg::locked);
        return;
    }
    PrefStore& prefs = world().system<PrefStore>();
    const int coins = prefs.get_int(key::total_coins);
    if (coins < *price) {
        if (GameObject* offer = not_enough_coinobj.get()) {
            // Remembered before this panel is hidden, so that on_enable can reopen the same card
            // when the player returns.
            return_to_card_ = current_weapon;
            offer->set_active(true);
            offer->send_message(msg::set_prev_panel, game_object().ref());
            game_object().set_active(false);
            sound(msg::Click);
        }
        return;
    }
    // The unlock has to be stored before the card is shown again, because show_card reads it to
    // decide whether the next button appears.
    prefs.set_int(key::weapons_unlocked(current_weapon), 1);
    // activate_weapon picks its card from this number, so the purchase must be recorded here first
    // or the previously taken weapon would come up.
    game_data::Instance(world())->set_ist_weapon_no(current_weapon);
    disable_all();
    activate_weapon();
    // Uses the balance read before the checks: 400 coins less a price of 325 saves 75. It is saved
    // before the coin displays are refreshed.
    prefs.set_int(key::total_coins, coins - *price);
    show_total_coins();
    sound(msg::buy_Sound_click);
}

// A locked weapon is bought or earned, never taken into a level.
void weapon_selection::next_pressed() {
    if (!owned(current_weapon)) {
        sound(msg::locked);
        return;
    }
    // Browsing has not touched game_data, so the card on show becomes the taken weapon only here.
    set_game_data_values();
    game_object().set_active(false);
    if (GameObject* o = level_sel_panel.get()) o->set_active(true);
    sound(msg::main_play_sound);
}

// Leaves without saving the card on show, so a weapon merely looked at is not taken, and the next
// opening returns to the one held by game_data.
void weapon_selection::back_pressed() {
    game_object().set_active(false);
    if (GameObject* o = main_menu_panel.get()) o->set_active(true);
    sound(msg::play_back_sound);
}

void weapon_selection::show_total_coins() { refresh_value_displays(world()); }

FH_REGISTER_COMPONENT(weapon_selection);

}  // namespace fh
