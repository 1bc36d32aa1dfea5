#pragma once
// The shop panel shared by the menu and the level: packs of medic kits and air strikes and an
// armour, bought with coins. Each item button passes itself; its purchase_meta holds the price
// and pack size. Too few coins open the coin offer, which returns here. Inside a level the
// shop freezes play while it is shown.
#include "engine/core/component.h"

namespace fh {

class purchase_meta;

class store_selection : public Component {
public:
    ObjectRef nec_panel;  // the coin offer

    bool is_game_play = false;  // the shop sits in a level
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    ObjectRef prev_panel;

    static void bind(Binding<store_selection>& b);

    void start();
    void on_enable();
    void on_disable();

    void set_prev_panel(GameObject* obj);
    void get_count_of_items();
    void buy_medic_pack(GameObject* obj_clicked);
    void buy_air_strike_pack(GameObject* obj_clicked);
    void buy_armour_pack(GameObject* obj_clicked);
    void back_pressed();
    void Panel_open(int n);

private:
    bool player_in_scene() const;
    // Spends the button's price; false (and the coin offer opens) when the coins fall short.
    bool spend(const purchase_meta* item);
    void buy_pack(GameObject* obj_clicked, int& count, std::string_view key);
    void open_coin_offer();

    bool to_coin_offer_ = false;
};

}  // namespace fh
