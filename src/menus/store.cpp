/*
 * Draws a shop overlay that sells medic packs, air strike packs and armour for coins kept in
 * PrefStore. While is_store_selected is set, on_gui both draws the overlay and acts on its
 * buttons; its first pass stops time and close starts it again. Purchases go through spend, which
 * takes and stores the coins or raises the not-enough prompt. In play, update opens the overlay
 * and hides the HUD that close brings back. awake writes missing defaults before start reads the
 * counts.
 */
#include "menus/store.h"

#include <glm/gtc/matrix_transform.hpp>

#include "ads/links.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/services/link_opener.h"
#include "engine/services/localization.h"
#include "engine/services/pref_store.h"
#include "engine/ui/desktop_controls.h"
#include "engine/ui/gui.h"
#include "level/game_helpers.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/set_time_scale.h"
#include "weapon/last_shot_film.h"

namespace fh {

void store::bind(Binding<store>& b) {
    // Both native sizes are divisors in on_gui, so their ranges start at 1.
    b.field("native_width", &store::native_width).range(1, 100000)
        .field("native_height", &store::native_height).range(1, 100000)
        .field("skin", &store::skin)
        .field("is_game_play", &store::is_game_play)
        .field("store_bg", &store::store_bg)
        .field("store_bgR", &store::store_bgR)
        .field("total_coins_labelR", &store::total_coins_labelR)
        .field("play_btn", &store::play_btn)
        .field("play_btnR", &store::play_btnR)
        .field("back_btn", &store::back_btn)
        .field("back_btnR", &store::back_btnR)
        .field("medi_pack_screen_btn", &store::medi_pack_screen_btn)
        .field("medi_pack_screen_btnR", &store::medi_pack_screen_btnR)
        .field("medi_pack_deal", &store::medi_pack_deal)
        .field("medi_prices", &store::medi_prices)
        .field("air_strike_screen_btn", &store::air_strike_screen_btn)
        .field("air_strike_screen_btnR", &store::air_strike_screen_btnR)
        .field("air_strike_pack_deal", &store::air_strike_pack_deal)
        .field("air_strike_prices", &store::air_strike_prices)
        .field("armour_btn", &store::armour_btn)
        .field("armour_btnR", &store::armour_btnR)
        .field("armour_price", &store::armour_price).range(0, 1e9)
        .field("not_coin_main_bg", &store::not_coin_main_bg)
        .field("not_coin_main_bgR", &store::not_coin_main_bgR)
        .field("black_trans_bg", &store::black_trans_bg)
        .field("not_coin_bg", &store::not_coin_bg)
        .field("not_coin_bgR", &store::not_coin_bgR)
        .field("ok_btn", &store::ok_btn)
        .field("ok_btnR", &store::ok_btnR)
        .field("generic_more_games_btn", &store::generic_more_games_btn)
        .field("generic_more_game_btnR", &store::generic_more_game_btnR)
        .field("medi_pack_names", &store::medi_pack_names)
        .field("air_strike_pack_names", &store::air_strike_pack_names)
        .field("armour_name", &store::armour_name)
        .field("medic_icon", &store::medic_icon)
        .field("air_strike_icon", &store::air_strike_icon)
        .field("armour_icon", &store::armour_icon)
        .field("coin_icon", &store::coin_icon)
        .field("title_name", &store::title_name)
        .field("back_name", &store::back_name)
        .field("play_name", &store::play_name)
        .field("more_games_name", &store::more_games_name)
        .field("ok_name", &store::ok_name)
        .field("not_enough_name", &store::not_enough_name)
        .field("title_labelR", &store::title_labelR)
        .field("not_enough_labelR", &store::not_enough_labelR)
        .field("caption_style", &store::caption_style);
    b.op<&store::get_count_of_items>("get_count_of_items")
        .op<&store::make_game_play_false>("make_game_play_false")
        .op<&store::set_player_prefs>("set_player_prefs");
}

void store::awake() {
    is_store_selected = false;
    set_player_prefs();
}

// Defaults for a level scene that runs before the menu ever did.
void store::set_player_prefs() {
    PrefStore& prefs = world().system<PrefStore>();
    const std::pair<std::string_view, int> defaults[] = {
        {key::total_coins, 0},     {key::air_strike_count, 4}, {key::medic_pack_count, 2},
        {key::armour_selected, -1}, {key::armour_equipped, 0},  {key::rate_us_pressed, 0}};
    // Keys already stored are left alone, so running this again doesn't reset coins or counts.
    for (const auto& [key, value] : defaults)
        if (!prefs.has_key(key)) prefs.set_int(key, value);
}

void store::start() {
    armour_type_euiped = world().system<PrefStore>().get_int(key::armour_selected);
    get_count_of_items();
}

// The desk's way in: the overlay opens over a level in play at normal speed, never over a
// panel, an attack's slow motion or the last shot's film (closing it sets the time scale back
// to 1). The playing HUD is put away under it, so its buttons take no presses meanwhile.
void store::update() {
    if (is_store_selected || !is_game_play || time().scale != 1) return;
    if (!world().system<DesktopControls>().shop_pressed()) return;
    const InGameGUI* gui = get_component<InGameGUI>();
    if (!gui || gui->Mode != 0 || last_shot_film_playing(world())) return;
    is_store_selected = true;
    // Remembered so that close shows the same object that is hidden here.
    covered_hud_ = gui->ingame_penel;
    set_shown(covered_hud_, false);
}

void store::get_count_of_items() {
    const PrefStore& prefs = world().system<PrefStore>();
    total_coins = prefs.get_int(key::total_coins);
    total_medi_pack = prefs.get_int(key::medic_pack_count);
    total_air_strike_pack = prefs.get_int(key::air_strike_count);
    // The message goes to the store's own object, after the totals are updated, and is left out
    // when the shop isn't part of a level.
    if (is_game_play) game_object().send_message(msg::refresh_values);
}

// Changes the counts in memory without storing them. The next get_count_of_items replaces them
// from PrefStore, but a pack bought before that adds to these values and stores the sum.
void store::set_count_ingame(int medic_kit_value, int air_strike_value) {
    total_medi_pack = medic_kit_value;
    total_air_strike_pack = air_strike_value;
}

void store::make_game_play_false() { is_game_play = false; }

bool store::spend(int price) {
    // A price equal to the total is accepted: 500 coins at price 500 leave 0. On a refusal no
    // coins are taken, and callers must stop at false before they hand anything over.
    if (total_coins < price) {
        show_not_enough_propmt = true;
        return false;
    }
    total_coins -= price;
    world().system<PrefStore>().set_int(key::total_coins, total_coins);
    return true;
}

void store::buy_medic_pack(int medic_count, int current_price) {
    // Coins are taken before the pack is added, so a refusal leaves the count alone. With 2 packs
    // held and a deal of 3, the stored count becomes 5.
    if (!spend(current_price)) return;
    total_medi_pack += medic_count;
    world().system<PrefStore>().set_int(key::medic_pack_count, total_medi_pack);
    get_count_of_items();
}

void store::buy_air_strike_pack(int air_strike_count, int current_price) {
    if (!spend(current_price)) return;
    total_air_strike_pack += air_strike_count;
    world().system<PrefStore>().set_int(key::air_strike_count, total_air_strike_pack);
    // Runs after the new count is stored, since it reads the totals back from PrefStore; called
    // earlier it would undo the addition in memory.
    get_count_of_items();
}

void store::buy_armour_pack(int armour_no, int current_price) {
    if (!spend(current_price)) return;
    // Armour is kept as a chosen number plus an equipped flag, not as a count. Number 0 is a real
    // choice, which is why the default for nothing chosen is -1.
    armour_type_euiped = armour_no;
    PrefStore& prefs = world().system<PrefStore>();
    prefs.set_int(key::armour_selected, armour_no);
    prefs.set_int(key::armour_equipped, 1);
    get_count_of_items();
}

// ---- the overlay ----

void store::on_gui() {
    if (!is_store_selected) {
        // Cleared while the overlay is shut, so that the next opening stops time again.
        called = false;
        return;
    }
    Gui& gui = world().system<Gui>();
    const Screen& screen = world().system<Screen>();
    // The layout is in native units and each axis is stretched by itself: a native width of 1280
    // on a screen 1920 wide scales x by 1.5.
    gui.matrix = glm::scale(mat4(1), vec3(float(screen.width()) / native_width, float(screen.height()) / native_height, 1));
    if (!called) {
        // Done once per opening rather than on each pass, so a time scale set elsewhere while the
        // shop is open isn't overwritten from here.
        set_time_scale(world(), 0);
        called = true;
    }
    // The shop's buttons don't exist while the prompt is up, so nothing can be bought until OK
    // clears it.
    if (!show_not_enough_propmt) draw_shop(gui);
    if (!is_store_selected) return;  // closed by Play or Back in this pass
    // Tested afresh instead of as an else, because a refused purchase inside draw_shop raises the
    // prompt during this same pass.
    if (show_not_enough_propmt) draw_prompt(gui);
    if (gui.button(generic_more_game_btnR, "", generic_more_games_btn)) open_more_games();
    caption(gui, generic_more_game_btnR, more_games_name);
}

void store::caption(Gui& gui, const Rect& r, const std::string& name) {
    // The configured name is passed through Localization, so the text drawn can differ from it.
    if (!name.empty()) gui.label(r, world().system<Localization>().text(name), caption_style);
}

void store::name_item(Gui& gui, const Rect& r, const std::string& name, const std::string& icon, int price,
                      const GuiStyle& price_style) {
    constexpr float pad = 10, icon_size = 40, name_height = 56, price_height = 44;
    // The icon is centred on the name line: for a button at y 100 its top is 100 + 10 + (56 - 40)
    // / 2 = 118.
    if (!icon.empty()) gui.draw_texture({r.x + pad, r.y + pad + (name_height - icon_size) / 2, icon_size, icon_size}, icon);
    if (!name.empty()) caption(gui, {r.x + pad + icon_size, r.y + pad, r.width - 2 * pad - icon_size, name_height}, name);
    // Without names the price fills the button, as the styles alone drew it.
    const bool named = !name.empty() || !icon.empty();
    // The price strip sits at the bottom edge: a button at y 100 with height 200 puts it at 100 +
    // 200 - 44 - 10 = 246.
    const Rect foot = named ? Rect{r.x, r.y + r.height - price_height - pad, r.width, price_height} : r;
    // The coin is placed left of the middle: on a button 300 wide it spans 88 to 120 from the left
    // edge. The price's rectangle gives up 20 on its left to shift the number away from it.
    if (named && !coin_icon.empty()) gui.draw_texture({foot.x + r.width * 0.5f - 62, foot.y + 6, 32, 32}, coin_icon);
    gui.label(named ? Rect{foot.x + 20, foot.y, foot.width - 20, foot.height} : foot, std::to_string(price), price_style);
}

void store::draw_shop(Gui& gui) {
    gui.draw_texture(store_bgR, store_bg);
    caption(gui, title_labelR, title_name);
    // The coin is 36 wide and starts 44 before the label, which leaves a gap of 8; subtracting 18,
    // half its height, centres it on the label.
    if (!coin_icon.empty())
        gui.draw_texture({total_coins_labelR.x - 44, total_coins_labelR.y + total_coins_labelR.height * 0.5f - 18, 36, 36},
                         coin_icon);
    gui.label(total_coins_labelR, std::to_string(total_coins), skin.custom_style(coins_style));
    if (!is_game_play && gui.button(play_btnR, "", play_btn)) {
        // Closing comes before the message, so the overlay is already shut when start_play is
        // sent.
        close();
        game_object().send_message(msg::start_play);
        return;
    }
    if (!is_game_play) caption(gui, play_btnR, play_name);
    if (gui.button(back_btnR, "", back_btn)) {
        close();
        // Leaving at once keeps the remaining buttons from being drawn, or pressed, in the pass
        // that closes the shop.
        return;
    }
    caption(gui, back_btnR, back_name);
    draw_packs(gui, medi_pack_screen_btn, medi_pack_screen_btnR, medi_pack_deal, medi_prices, true);
    draw_packs(gui, air_strike_screen_btn, air_strike_screen_btnR, air_strike_pack_deal, air_strike_prices, false);
    // The shop sells a single armour, number 0.
    if (gui.button(armour_btnR, "", armour_btn)) buy_armour_pack(0, armour_price);
    name_item(gui, armour_btnR, armour_name, armour_icon, armour_price, skin.custom_style(armour_price_style));
}

// The rectangles decide how many packs are drawn; a pack without its own style, deal or price
// is drawn with the default button style and sells nothing.
void store::draw_packs(Gui& gui, const std::vector<GuiStyle>& styles, const std::vector<Rect>& rects,
                       const std::vector<int>& deals, const std::vector<int>& prices, bool medic) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const GuiStyle& style = i < styles.size() ? styles[i] : skin.button;
        const bool sold = i < deals.size() && i < prices.size();
        // The button call stands first because it also draws: with sold tested first, a pack
        // without a deal or price would not appear at all.
        if (gui.button(rects[i], "", style) && sold) {
            if (medic)
                buy_medic_pack(deals[i], prices[i]);
            else
                buy_air_strike_pack(deals[i], prices[i]);
        }
        const std::vector<std::string>& names = medic ? medi_pack_names : air_strike_pack_names;
        // The name list may be shorter than the packs; a pack past its end gets an empty name and
        // still shows its price.
        if (sold)
            name_item(gui, rects[i], i < names.size() ? names[i] : std::string(), medic ? medic_icon : air_strike_icon,
                      prices[i], skin.custom_style(pack_price_style));
    }
}

void store::draw_prompt(Gui& gui) {
    gui.draw_texture(not_coin_main_bgR, not_coin_main_bg);
    gui.draw_texture(Rect{0, 0, 1280, 800}, black_trans_bg);
    gui.draw_texture(not_coin_bgR, not_coin_bg);
    caption(gui, not_enough_labelR, not_enough_name);
    // Just the flag is cleared here; the shop is drawn again from the next pass.
    if (gui.button(ok_btnR, "", ok_btn)) show_not_enough_propmt = false;
    caption(gui, ok_btnR, ok_name);
}

// Back to play; a level paused meanwhile (a lost window focus pauses it) stays paused.
void store::close() {
    is_store_selected = false;
    // Copied and then cleared before the pause check, so the member is empty on both ways out and
    // a later close can't show this HUD again.
    const ObjectRef hud = covered_hud_;
    covered_hud_ = ObjectRef();
    const InGameGUI* gui = get_component<InGameGUI>();
    // A non-zero Mode returns with time and HUD untouched. With no InGameGUI on the object, time
    // still goes back to 1.
    if (gui && gui->Mode != 0) return;
    set_time_scale(world(), 1);
    set_shown(hud, true);
}

void store::open_more_games() {
    // With an empty link the button is drawn but does nothing.
    if (!links::more_games_link.value().empty()) world().system<LinkOpener>().open(links::more_games_link.value());
}

FH_REGISTER_COMPONENT(store);

}  // namespace fh
