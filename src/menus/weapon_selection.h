#pragma once
// The weapon screen: one card at a time, browsed with arrows; a locked weapon is bought with
// the coins its price label names; Next takes the weapon on show into the levels.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Text;

class weapon_selection : public Component {
public:
    std::vector<ObjectRef> guns;  // one card per weapon number; entry 0 is not a weapon
    int total_weapons = 3;
    int current_weapon = 1;
    ObjectRef not_enough_coinobj;
    ObjectRef level_sel_panel;
    ObjectRef main_menu_panel;

    static void bind(Binding<weapon_selection>& b);

    void on_enable();

    void activate_weapon();
    void set_game_data_values();
    void disable_all();
    void next_weapon_btn_click();
    void prev_weapon_btn_click();
    void next_weapon_btn_click(int num);
    void buy_weapon(GameObject* coins_req);
    void next_pressed();
    void back_pressed();
    void show_total_coins();

private:
    void show_card(int n, bool on);
    void sound(Name message);
};

}  // namespace fh
