#pragma once
// The weapon screen: one card at a time, browsed with arrows; a locked weapon is bought with
// the coins its price label names; Next takes the weapon on show into the levels. Next is
// offered only under an owned weapon, and an owned weapon is never paid for again.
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
    ObjectRef next_button;  // shown while the weapon on show is owned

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
    bool owned(int weapon) const;
    void show_card(int n, bool on);
    void sound(Name message);

    // The card that sent the player to the coin offer; the panel shows it again on return.
    int return_to_card_ = 0;
};

}  // namespace fh
