#pragma once
// The menu scene's controller: its first-run routine, the first panel to show, and every
// menu button — the panels it switches, the level it starts, the mute toggles, the language
// panel and the shops.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class Text;

class main_menu_1 : public Component {
public:
    // ---- configuration ----
    std::vector<ObjectRef> Lang;  // one object per language, indexed by GameManager1::lang_tick
    ObjectRef main_menu_panel, setting_menu_panel, mission_selection_panel, level_selection_panel, Weapon_Selection,
        store_panel, nec_panel, rate_us_panel, want_to_rate, languages_panel, loading_panel;

    // ---- state ----
    bool isMusicMute = false;
    bool isSoundMute = false;
    int level_no = 0;
    int levels_unlocked = 1;
    ObjectRef ads_obj;
    Ref<Text> direct_play_label;  // shows the level the continue button starts

    // Chapter offset of the level buttons. Nothing changes it: the level buttons carry their
    // level number across the whole game, so it stays 0 and the offset never applies.
    static inline ProcessStatic<int> mission_no{0};
    // The menu opened straight onto the level selection (after Next in a level).
    static inline ProcessStatic<bool> IsCameDirect{false};


    static void bind(Binding<main_menu_1>& b);

    void awake();
    void start();

    void set_player_prefs();

    // ---- panels ----
    void play_btn_presssed();
    void WeaponSelectionPressed();
    void hunting_btn();
    void setting_btn_pressed();
    void back_of_setting_pressed();
    void back_of_mission_pressed();
    void mission_btn_pressed(int mission_no1);
    // A chapter button goes on to that chapter's level grid; its Back returns here.
    void open_level_selection();
    void back_of_level_grid_pressed();
    void back_of_level_selection_pressed();
    void back_of_rate_us_pressed();

    // ---- starting a level ----
    void level_btn_pressed(int level_no_pressed);
    void level_btn_pressed(GameObject* button);
    // What a level button does once its level is known: for the buttons and `--level`.
    // False, with a log line, when the level has no layout to be played in.
    bool start_level(int my_level);
    void Direct_play(int i);
    // The level the continue button starts: the highest unlocked one that can be played.
    int direct_play_level() const;

    // ---- leaving, rating, shops ----
    void exit();
    void yes_or_no(int temp);
    // Quit on the leave panel: the first time, the like-the-game question comes first.
    void quit_btn_pressed();
    void show_pop_up();
    void locked_btn();
    void rate_us_btn_pressed();
    void more_game_pressed();
    void privacy();
    void share_game();
    void store_open();
    void nec_open();

    // ---- settings and language ----
    void music_clicked(GameObject* button_clicked);
    void sound_clicked(GameObject* sound_btnClicked);
    void language_change();
    void language_selection_panel(int lang_id);
    void language_has_been_changed(int lang_value);
    void back_of_language_pressed();

    void show_ad_with_date_checker(int type);
    void show_ad_without_date_checker(int type);

private:
    void choose_first_panel();
    void toggle_mute(bool& mute, bool& shared, std::string_view answer_key, std::string_view volume_key, float volume,
                     GameObject* button, Name swap);
    void sound(Name message);
    // One panel off, another on, and the button's sound.
    void swap(const ObjectRef& off, const ObjectRef& on, Name message);
    void request_interstitial(int type, bool date_check);
    void open_over(const ObjectRef& shop, Name shop_tag, std::initializer_list<const ObjectRef*> from);
    void play_level(int level);
    void open_link(const std::string& url, const char* what);
    void take_an_owned_weapon();
};

}  // namespace fh
