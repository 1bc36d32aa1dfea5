#pragma once
// The legacy shop overlay on the HUD object, drawn with the immediate GUI in a 1280 x 800
// virtual screen stretched to the real one: medic-kit and air-strike packs and an armour for
// coins, with a not-enough-coins prompt. While open it freezes the game and puts the playing
// HUD away. Nothing in the game's flow opens it; at a desk the shop's binding does (B, or a
// controller's right shoulder button, unless the player bound another),
// inside a level in play at normal speed.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/gui_skin.h"
#include "engine/ui/rect.h"

namespace fh {

class Gui;

class store : public Component {
public:
    // ---- configuration ----
    float native_width = 1280;
    float native_height = 800;
    GuiSkin skin;
    bool is_game_play = false;
    std::string store_bg;
    Rect store_bgR;
    Rect total_coins_labelR;
    GuiStyle play_btn;
    Rect play_btnR;
    GuiStyle back_btn;
    Rect back_btnR;
    std::vector<GuiStyle> medi_pack_screen_btn;
    std::vector<Rect> medi_pack_screen_btnR;
    std::vector<int> medi_pack_deal{1, 3, 5};
    std::vector<int> medi_prices{250, 325, 400};
    std::vector<GuiStyle> air_strike_screen_btn;
    std::vector<Rect> air_strike_screen_btnR;
    std::vector<int> air_strike_pack_deal{1, 3, 5};
    std::vector<int> air_strike_prices{250, 325, 400};
    GuiStyle armour_btn;
    Rect armour_btnR;
    int armour_price = 325;
    std::string not_coin_main_bg;
    Rect not_coin_main_bgR{0, 0, 1280, 800};
    std::string black_trans_bg;
    std::string not_coin_bg;
    Rect not_coin_bgR;
    GuiStyle ok_btn;
    Rect ok_btnR;
    GuiStyle generic_more_games_btn;
    Rect generic_more_game_btnR{0, 0, 100, 100};
    // What the buttons say, as string-table keys in the player's language, with the icon drawn
    // beside each item's name (empty: a button with only its style's look, as before).
    std::vector<std::string> medi_pack_names, air_strike_pack_names;
    std::string armour_name;
    std::string medic_icon, air_strike_icon, armour_icon, coin_icon;
    std::string title_name, back_name, play_name, more_games_name, ok_name, not_enough_name;
    Rect title_labelR, not_enough_labelR;
    GuiStyle caption_style;  // names, titles and button captions

    // ---- state ----
    bool is_store_selected = false;  // the overlay is open
    bool called = false;             // time has been frozen for this opening
    bool show_not_enough_propmt = false;
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    int armour_type_euiped = 0;

    // Styles of the skin the overlay prints with.
    static constexpr int coins_style = 8, pack_price_style = 11, armour_price_style = 18;

    static void bind(Binding<store>& b);

    void awake();
    void start();
    void update();
    void on_gui();

    void buy_medic_pack(int medic_count, int current_price);
    void buy_air_strike_pack(int air_strike_count, int current_price);
    void buy_armour_pack(int armour_no, int current_price);
    void get_count_of_items();
    void set_count_ingame(int medic_kit_value, int air_strike_value);
    void make_game_play_false();
    void set_player_prefs();

private:
    bool spend(int price);
    void draw_shop(Gui& gui);
    void draw_packs(Gui& gui, const std::vector<GuiStyle>& styles, const std::vector<Rect>& rects,
                    const std::vector<int>& deals, const std::vector<int>& prices, bool medic);
    void draw_prompt(Gui& gui);
    // An item's name with its icon across the top of `r`, its price with a coin at the foot.
    void name_item(Gui& gui, const Rect& r, const std::string& name, const std::string& icon, int price,
                   const GuiStyle& price_style);
    void caption(Gui& gui, const Rect& r, const std::string& name);
    void close();
    void open_more_games();

    ObjectRef covered_hud_;  // the playing HUD, put away while the overlay is open
};

}  // namespace fh
