/*
 * Fills the coin pack labels from two configured lists and passes pack choices on as messages to
 * an object found by tag. The five buy methods share one request path, which differs between them
 * just by the pack number. OK hides this panel and shows the one last handed over through
 * set_prev_panel, so that call has to come before OK for there to be a panel to return to.
 */
#include "menus/nec_selection.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "level/game_helpers.h"
#include "level/game_names.h"

namespace fh {

void nec_selection::bind(Binding<nec_selection>& b) {
    b.field("coins_count", &nec_selection::coins_count).at_least(0)
        .field("buy_prices", &nec_selection::buy_prices)
        .field("pack_coins_text_fields", &nec_selection::pack_coins_text_fields)
        .field("pack_price_text_fields", &nec_selection::pack_price_text_fields);
    b.op<&nec_selection::set_prev_panel>(msg::set_prev_panel)
        .op<&nec_selection::assign_values>("assign_values")
        .op<&nec_selection::show_val>("show_val")
        .op<&nec_selection::ok_pressed>("ok_pressed")
        .op<&nec_selection::buy_coins_pack_one>("buy_coins_pack_one")
        .op<&nec_selection::buy_coins_pack_two>("buy_coins_pack_two")
        .op<&nec_selection::buy_coins_pack_three>("buy_coins_pack_three")
        .op<&nec_selection::buy_coins_pack_fourth>("buy_coins_pack_fourth")
        .op<&nec_selection::buy_coins_pack_fifth>("buy_coins_pack_fifth");
}

void nec_selection::awake() { assign_values(); }

void nec_selection::start() {
    assign_values();
    ads_obj = world().find_with_tag(tag::ads_obj);
}

void nec_selection::set_prev_panel(GameObject* setter_obj) { prev_panel = setter_obj; }

GameObject* nec_selection::find_ads() {
    // The search is repeated while the reference is empty, so an ads object that turns up after
    // awake is still found, and one already found is reused.
    if (!ads_obj.get()) ads_obj = world().find_with_tag(tag::ads_obj);
    return ads_obj.get();
}

void nec_selection::assign_values() {
    // A list of texts longer than the packs it shows leaves the extra texts as they are.
    const std::size_t coins = std::min(pack_coins_text_fields.size(), coins_count.size());
    for (std::size_t i = 0; i < coins; ++i)
        if (Text* t = pack_coins_text_fields[i].get()) t->set_text(std::to_string(coins_count[i]));
    const std::size_t prices = std::min(pack_price_text_fields.size(), buy_prices.size());
    for (std::size_t i = 0; i < prices; ++i)
        if (Text* t = pack_price_text_fields[i].get()) t->set_text(buy_prices[i]);
    // Sent after the configured texts are written, so those stand when no ads object is found.
    if (GameObject* ads = find_ads()) ads->send_message(msg::get_values_of_coins);
}

void nec_selection::show_val() { refresh_value_displays(world()); }

void nec_selection::ok_pressed() {
    game_object().set_active(false);
    set_shown(prev_panel, true);
}

void nec_selection::request_pack(int pack) {
    // Packs count from 1 and the message table from 0, so pack 3 sends entry 2; the assert states
    // the range that keeps the index within 0 to 4.
    FH_ASSERT(pack >= 1 && pack <= 5, "coin packs are numbered 1 to 5");
    if (GameObject* ads = find_ads()) {
        // The panel's reference goes out ahead of the pack request, so keep this order: the
        // receiver is told which panel is asking first.
        ads->send_message(msg::register_coin_panel, game_object().ref());
        ads->send_message(msg::buy_cash_pack[pack - 1]);
    }
    play_ui_sound(world(), msg::Click);
}

void nec_selection::buy_coins_pack_one() { request_pack(1); }
void nec_selection::buy_coins_pack_two() { request_pack(2); }
void nec_selection::buy_coins_pack_three() { request_pack(3); }
void nec_selection::buy_coins_pack_fourth() { request_pack(4); }
void nec_selection::buy_coins_pack_fifth() { request_pack(5); }

FH_REGISTER_COMPONENT(nec_selection);

}  // namespace fh
