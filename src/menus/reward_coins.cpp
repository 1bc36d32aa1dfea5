/*
 * Hides the menu panels that are up when the reward panel is enabled, and keeps one in prev_panel
 * for OK to show again. The four are checked in a fixed order, so if several are active all of
 * them are hidden and the last one is remembered.
 */
#include "menus/reward_coins.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "level/game_helpers.h"
#include "level/game_names.h"

namespace fh {

void reward_coins::bind(Binding<reward_coins>& b) {
    b.field("main_menu_panel", &reward_coins::main_menu_panel)
        .field("setting_menu_panel", &reward_coins::setting_menu_panel)
        .field("level_selection_panel", &reward_coins::level_selection_panel)
        .field("character_Selection", &reward_coins::character_Selection);
    b.op<&reward_coins::set_prev_panel>(msg::set_prev_panel).op<&reward_coins::ok_pressed>("ok_pressed");
}

void reward_coins::cover(const ObjectRef& panel) {
    GameObject* p = panel.get();
    // An inactive panel is skipped so that it can't replace the remembered one.
    if (!p || !p->active_self()) return;
    prev_panel = panel;
    p->set_active(false);
}

void reward_coins::on_enable() {
    ads_obj = world().find_with_tag(tag::ads_obj);
    for (const ObjectRef* panel : {&main_menu_panel, &setting_menu_panel, &level_selection_panel, &character_Selection})
        cover(*panel);
}

// If on_enable already hid this panel, cover returns early and prev_panel keeps its value.
void reward_coins::start() { cover(character_Selection); }

void reward_coins::set_prev_panel(GameObject* setter_obj) { prev_panel = setter_obj; }

void reward_coins::ok_pressed() {
    game_object().set_active(false);
    set_shown(prev_panel, true);
    play_ui_sound(world(), msg::Click);
}

FH_REGISTER_COMPONENT(reward_coins);

}  // namespace fh
