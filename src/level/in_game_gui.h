#pragma once
// The level's HUD: health, kills, progress and consumable counts; pause, resume, restart,
// home and next level; the level result (coins, unlocks, result panel); the extra-life offer
// when the sniper rifle runs dry; and the rate, share and double-coins prompts.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

class Image;
class Text;
class RectTransform;
class game_starter;
class store;
class store_item_controller;

class InGameGUI : public Component {
public:
    // ---- configuration: panels ----
    ObjectRef ingame_penel;  // the playing HUD
    ObjectRef pause_panel;
    ObjectRef level_success_panel;
    ObjectRef level_fail_panel;
    ObjectRef store_panel;
    ObjectRef Nec_Panel;  // the shop for coins
    ObjectRef loading_obj;
    ObjectRef scrath_panel;
    ObjectRef rate_us_panel;
    ObjectRef rate_us_check_panel;  // the like-the-game question
    ObjectRef share_us_panel;
    ObjectRef share_added_coins;
    ObjectRef doubled_panel;
    ObjectRef get_A_Life;  // the extra-life offer
    ObjectRef video_LifeContent;
    ObjectRef buy_LifeContent;
    Ref<Image> life_Content;  // its fill is the extra-life countdown; must start full

    // ---- configuration: hints used by the builder, the gun and the creatures ----
    ObjectRef Tut00;
    ObjectRef FirstLevelTut;
    ObjectRef TwoPartsTut;
    ObjectRef ThreeShotTut;
    ObjectRef PointerForDragon;
    Ref<RectTransform> CanvasRect;               // the pointer is placed in this rectangle
    std::vector<ObjectRef> ThingsToOffOnSlowMo;  // hidden while an attack plays
    TemplateRef SnowExploision;                  // dust of a creature landing
    ObjectRef SceneForDuckEgg;
    ObjectRef SceneForSeaGullEgg;

    // ---- configuration: values shown ----
    Ref<Image> health_img;
    Ref<Text> health_value_count;
    Ref<Text> enemies_killed_count;
    Ref<Text> air_strike_count;
    Ref<Text> medi_kit_count;
    Ref<Text> ammo_text;  // written by the gun
    Ref<Text> game_end_total_coins;
    Ref<Text> game_end_enimies_killed_count;
    Ref<Text> double_coins_text;
    Ref<Image> CompletionSTatus;  // its fill is the level's progress
    Ref<Text> game_end_accuracy;  // the share of shots on target, on the success panel
    std::vector<Ref<Image>> result_stars;  // the success panel's stars, lit as earned
    Ref<Text> fail_reason_text;   // why the level was lost, on the fail panel
    std::vector<ObjectRef> sniper_item_on;
    std::vector<ObjectRef> sniper_item_off;
    Ref<game_starter> StarterScript;
    float waitTime_For_Paid_Life = 5.0f;

    // ---- state ----
    int Mode = 0;  // -1 before play, 0 playing, 1 paused, 2 level ended
    int player_health = 100;
    int level_no = 0;
    int soldier_killed = 0;
    int infantry_units_killed = 0;
    int heli_destroyed = 0;
    int total_coins = 0;  // coins won by this level, as shown
    int total_air_strikes = 0;
    int total_medic_packs = 0;
    int total_shields = 0;
    int total_level_rockets = 0;
    int rocket_remaining = 0;
    int last_saved_missile_count = 0;
    int TotalEnemesToKill = 0;  // the progress bar's denominator
    int EnemyKilled = 0;
    int stars_earned = 0;  // by the won level, 1..3
    bool is_game_ended = false;
    bool game_status = false;  // the result was a win
    bool can_fire = false;
    bool stop_checking = true;  // an out-of-ammo offer may be made
    bool once_new_Life = false;
    ObjectRef Player;
    Ref<store_item_controller> store_controller;  // the consumables keeper
    Ref<store> store_script;                      // the legacy shop beside this component
    ObjectRef ads_obj;

    static inline ProcessStatic<bool> is_Waiting{false};  // the extra-life countdown is running

    static void bind(Binding<InGameGUI>& b);

    void awake();
    void start();
    void update();

    // ---- called by other components ----
    void update_soldier_killed();
    void EnemyKilledDrawStatus();
    void health_changes(int overall_damage);
    void set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value);
    void ToggleTut00(bool show);
    void get_Paid_Life();
    void game_is_ended(bool status);
    void reward_video_add_coins();
    Routine permit_to_fire();
    Routine ask_when_result_settled();
    void start_play();
    void refresh_values();
    void check_for_rockets();

    // ---- buttons ----
    void paused_btn_pressed();
    void resume_pressed();
    void restart_btn_pressed();
    void home_btn_pressed();
    void next_button_pressed();
    void rate_us_pressed();
    void buy_button_pressed();
    void air_strike_pressed();
    void medi_kit_pressed();
    void show_LifePanel(bool video);
    void Give_The_Life(bool temp);
    void oprn_rate_check();
    void yes_or_no(int temp);
    void share_game();
    void simple_share();
    void share_close_btn();
    void ok_pressed_doubled();
    void ok_pressed_share_added_coins();
    void show_ad_without_date_checker(int type);
    void show_ad_with_date_checker(int type);
    void Show_Banner(int type);
    void Hide_Banner();

    // ---- steps of the level result and the extra life ----
    void calculate_scores();
    void gun_value_set();
    void set_mode_ended();

private:
    void pay_win();
    void award_stars();
    void show_loss_reason();
    void show_result_panel(const ObjectRef& panel);
    void apply_rate_schedule();
    void run_life_countdown();
    void open_shop_from(const ObjectRef& from, const ObjectRef& shop);
    void restore_gun(int ammo, int clip);
    void show_total_coins();
    void set_time_scale_to(float value);
    bool can_load(const std::string& scene);
    void start_loading(const std::string& scene);
    void click_sound();
    void request_interstitial(int type, bool date_check);
    void share_through_platform();
    void show_text(const Ref<Text>& text, const std::string& field, int value);
};

}  // namespace fh
