/*
 * Handles the buttons of the rating panel and of the question about leaving the game. Enabling the
 * panel sets the shared is_rate_us flag, and pressing rate or closing the panel in a level clears
 * it. The links come from the statics that the links component fills, so that component has to run
 * first.
 */
#include "ads/rate_us_panel.h"

#include "ads/links.h"
#include "engine/core/world.h"
#include "engine/services/device.h"
#include "engine/services/link_opener.h"
#include "engine/services/pref_store.h"
#include "level/game_helpers.h"
#include "level/game_names.h"

namespace fh {


void rate_us_panel::bind(Binding<rate_us_panel>& b) {
    using R = rate_us_panel;
    b.field("mainMenu", &R::mainMenu);
    b.op<&R::rate_us_pressed>("rate_us_pressed")
        .op<&R::rate_us_ingame_pressed>("rate_us_ingame_pressed")
        .op<&R::close_ingame_pressed>("close_ingame_pressed")
        .op<&R::close_main_menu_pressed>("close_main_menu_pressed")
        .op<&R::yes>("yes")
        .op<&R::No>("No")
        .op<&R::Hide_Banner>("Hide_Banner");
}

void rate_us_panel::rate_us_pressed() {
    world().system<LinkOpener>().open(links::rate_us_link.value());
    is_rate_us = false;
}

// Besides opening the page, this stores 1 under rate_us_propmt, so the press is remembered across
// runs.
void rate_us_panel::rate_us_ingame_pressed() {
    rate_us_pressed();
    world().system<PrefStore>().set_int(key::rate_us_propmt, 1);
    game_object().set_active(false);
}

// Closing without rating leaves the stored prompt value untouched.
void rate_us_panel::close_ingame_pressed() {
    is_rate_us = false;
    game_object().set_active(false);
}

void rate_us_panel::close_main_menu_pressed() { world().system<Device>().request_quit(); }

void rate_us_panel::yes() {
    play_ui_sound(world(), msg::Click);
    world().system<Device>().request_quit();
}

// Hides this panel and brings the main menu object back in its place.
void rate_us_panel::No() {
    play_ui_sound(world(), msg::Click);
    game_object().set_active(false);
    set_shown(mainMenu, true);
}

FH_REGISTER_COMPONENT(rate_us_panel);

}  // namespace fh
