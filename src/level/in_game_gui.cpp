/*
 * Runs the level's screens and pays out its result. Input arrives from buttons, messages and other
 * components, largely through the names registered in bind, and is turned into changes to panels,
 * labels, the preference store and the GameManager beside this component. The end of a level goes
 * through game_is_ended, which lets only the first result in, has the coins worked out and then
 * takes the win or the loss path. Mode gates pausing, and the static is_Waiting drives the
 * countdown that update runs during an extra-life offer.
 */
#include "level/in_game_gui.h"

#include <algorithm>
#include <string>

#include "ads/links.h"
#include "effects/curve_move.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/link_opener.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"
#include "level/game_starter.h"
#include "level/game_helpers.h"
#include "level/game_names.h"
#include "level/hud_fps.h"
#include "level/level_stars.h"
#include "level/set_time_scale.h"
#include "menus/store.h"
#include "menus/store_item_controller.h"
#include "creatures/enemy_spawner.h"
#include "weapon/gun.h"
#include "weapon/last_shot_film.h"

namespace fh {

namespace {


// Interstitial placements, as the ads object numbers them.
constexpr int pause_interstitial = 3;
constexpr int level_end_interstitial = 4;

constexpr float permit_delay = 0.3f;
constexpr float mode_ended_delay = 0.2f;
constexpr int life_price = 500;
constexpr int video_life_ammo = 4;
constexpr int share_reward = 100;
// The bonus is tied to the stored unlock count standing at 9, not to the number of the level
// played; see pay_win.
constexpr int air_strike_bonus_level = 9;
constexpr int air_strike_bonus = 3;
constexpr int rate_prompt_every = 4;

const Color star_lit{1, 0.82f, 0.25f, 1};
const Color star_unlit{0.18f, 0.18f, 0.18f, 0.85f};

// Gives null, after logging it, when no object carries the gun tag or the tagged one has no Gun,
// so callers must test the result.
Gun* find_gun(World& world) {
    GameObject* holder = world.find_with_tag(tag::gun);
    Gun* gun = holder ? holder->get_component<Gun>() : nullptr;
    if (!gun) log_line("InGameGUI found no gun to restore");
    return gun;
}

}  // namespace

void InGameGUI::bind(Binding<InGameGUI>& b) {
    b.field("ingame_penel", &InGameGUI::ingame_penel)
        .field("pause_panel", &InGameGUI::pause_panel)
        .field("level_success_panel", &InGameGUI::level_success_panel)
        .field("level_fail_panel", &InGameGUI::level_fail_panel)
        .field("store_panel", &InGameGUI::store_panel)
        .field("Nec_Panel", &InGameGUI::Nec_Panel)
        .field("loading_obj", &InGameGUI::loading_obj)
        .field("scrath_panel", &InGameGUI::scrath_panel)
        .field("rate_us_panel", &InGameGUI::rate_us_panel)
        .field("rate_us_check_panel", &InGameGUI::rate_us_check_panel)
        .field("share_us_panel", &InGameGUI::share_us_panel)
        .field("share_added_coins", &InGameGUI::share_added_coins)
        .field("doubled_panel", &InGameGUI::doubled_panel)
        .field("get_A_Life", &InGameGUI::get_A_Life)
        .field("video_LifeContent", &InGameGUI::video_LifeContent)
        .field("buy_LifeContent", &InGameGUI::buy_LifeContent)
        .field("life_Content", &InGameGUI::life_Content)
        .field("Tut00", &InGameGUI::Tut00)
        .field("FirstLevelTut", &InGameGUI::FirstLevelTut)
        .field("TwoPartsTut", &InGameGUI::TwoPartsTut)
        .field("ThreeShotTut", &InGameGUI::ThreeShotTut)
        .field("PointerForDragon", &InGameGUI::PointerForDragon)
        .field("CanvasRect", &InGameGUI::CanvasRect)
        .field("ThingsToOffOnSlowMo", &InGameGUI::ThingsToOffOnSlowMo)
        .field("SnowExploision", &InGameGUI::SnowExploision)
        .field("SceneForDuckEgg", &InGameGUI::SceneForDuckEgg)
        .field("SceneForSeaGullEgg", &InGameGUI::SceneForSeaGullEgg)
        .field("health_img", &InGameGUI::health_img)
        .field("health_value_count", &InGameGUI::health_value_count)
        .field("enemies_killed_count", &InGameGUI::enemies_killed_count)
        .field("air_strike_count", &InGameGUI::air_strike_count)
        .field("medi_kit_count", &InGameGUI::medi_kit_count)
        .field("ammo_text", &InGameGUI::ammo_text)
        .field("game_end_total_coins", &InGameGUI::game_end_total_coins)
        .field("game_end_enimies_killed_count", &InGameGUI::game_end_enimies_killed_count)
        .field("double_coins_text", &InGameGUI::double_coins_text)
        .field("CompletionSTatus", &InGameGUI::CompletionSTatus)
        .field("game_end_accuracy", &InGameGUI::game_end_accuracy)
        .field("result_stars", &InGameGUI::result_stars)
        .field("fail_reason_text", &InGameGUI::fail_reason_text)
        .field("sniper_item_on", &InGameGUI::sniper_item_on)
        .field("sniper_item_off", &InGameGUI::sniper_item_off)
        .field("StarterScript", &InGameGUI::StarterScript)
        .field("waitTime_For_Paid_Life", &InGameGUI::waitTime_For_Paid_Life).at_least(0);
    // These names are how messages, scene buttons and delayed calls reach the methods.
    // game_is_ended schedules set_mode_ended through the same op constant used here, so the two
    // must stay in step.
    b.op<&InGameGUI::update_soldier_killed>("update_soldier_killed")
        .op<&InGameGUI::EnemyKilledDrawStatus>("EnemyKilledDrawStatus")
        .op<&InGameGUI::health_changes>(msg::health_changes)
        .op<&InGameGUI::ToggleTut00>("ToggleTut00")
        .op<&InGameGUI::get_Paid_Life>("get_Paid_Life")
        .op<&InGameGUI::game_is_ended>(msg::game_is_ended)
        .op<&InGameGUI::reward_video_add_coins>(op::reward_video_add_coins)
        .op<&InGameGUI::start_play>(msg::start_play)
        .op<&InGameGUI::refresh_values>(msg::refresh_values)
        .op<&InGameGUI::check_for_rockets>("check_for_rockets")
        .op<&InGameGUI::paused_btn_pressed>("paused_btn_pressed")
        .op<&InGameGUI::resume_pressed>("resume_pressed")
        .op<&InGameGUI::restart_btn_pressed>("restart_btn_pressed")
        .op<&InGameGUI::home_btn_pressed>("home_btn_pressed")
        .op<&InGameGUI::next_button_pressed>("next_button_pressed")
        .op<&InGameGUI::rate_us_pressed>("rate_us_pressed")
        .op<&InGameGUI::buy_button_pressed>("buy_button_pressed")
        .op<&InGameGUI::air_strike_pressed>("air_strike_pressed")
        .op<&InGameGUI::medi_kit_pressed>("medi_kit_pressed")
        .op<&InGameGUI::show_LifePanel>("show_LifePanel")
        .op<&InGameGUI::Give_The_Life>("Give_The_Life")
        .op<&InGameGUI::oprn_rate_check>("oprn_rate_check")
        .op<&InGameGUI::yes_or_no>("yes_or_no")
        .op<&InGameGUI::share_game>(op::share_game)
        .op<&InGameGUI::simple_share>("simple_share")
        .op<&InGameGUI::share_close_btn>("share_close_btn")
        .op<&InGameGUI::ok_pressed_doubled>("ok_pressed_doubled")
        .op<&InGameGUI::ok_pressed_share_added_coins>("ok_pressed_share_added_coins")
        .op<&InGameGUI::show_ad_without_date_checker>("show_ad_without_date_checker")
        .op<&InGameGUI::show_ad_with_date_checker>("show_ad_with_date_checker")
        .op<&InGameGUI::Show_Banner>("Show_Banner")
        .op<&InGameGUI::Hide_Banner>("Hide_Banner")
        .op<&InGameGUI::calculate_scores>("calculate_scores")
        .op<&InGameGUI::gun_value_set>("gun_value_set")
        .op<&InGameGUI::set_mode_ended>(op::set_mode_ended);
}

// ---- lifecycle ----

void InGameGUI::awake() {
    Mode = 0;
    // Health is reset here and not in start, because start only shows it: a value reported between
    // the two would otherwise be lost.
    player_health = 100;
    // A countdown left running by the previous level (restarted or left through the pause
    // panel) must not run on in this one.
    is_Waiting = false;
    if (Image* bar = health_img.get()) bar->set_fill_amount(1);
    Screen& screen = world().system<Screen>();
    screen.sleep_timeout = -1;
    screen.orientation = ScreenOrientation::AutoRotation;
}

void InGameGUI::start() {
    World& w = world();
    Player = w.find_with_tag(tag::Player);
    GameObject* keeper = w.find_with_tag(tag::store_item_controller);
    // Left null when the keeper or its component is missing; the methods that use it test it each
    // time.
    store_controller = keeper ? keeper->get_component<store_item_controller>() : nullptr;
    store_script = game_object().get_component<store>();
    ads_obj = w.find_with_tag(tag::ads_obj);
    // A copy of the process-wide number. Unlocks and star records go by this copy, and
    // next_button_pressed has to raise both.
    level_no = GameManager::level_no;
    total_level_rockets = enemy_spawner::max_rockets;
    auto& prefs = w.system<PrefStore>();
    last_saved_missile_count = prefs.get_int(key::saved_missiles, 0);
    // Firing stays blocked until permit_to_fire has run its delay.
    can_fire = false;
    // Written only when the key is missing, so a value stored earlier survives.
    if (!prefs.has_key(key::video_watched)) prefs.set_int(key::video_watched, 0);
    update_soldier_killed();
    // Shows the health as it stands: the player may already have reported armour this frame.
    health_changes(100 - player_health);
}

void InGameGUI::update() { run_life_countdown(); }

// ---- values shown ----

void InGameGUI::show_text(const Ref<Text>& text, const std::string& field, int value) {
    if (Text* t = text.get()) t->set_text(std::to_string(value));
    // The trace does not depend on the label: a missing label still leaves a trace, while an empty
    // field name keeps the value out of it.
    if (!field.empty()) trace(world(), "hud", {{"field", field}, {"value", std::int64_t{value}}});
}

void InGameGUI::update_soldier_killed() { show_text(enemies_killed_count, "kills", GameManager::soldier_killed); }

// Each call counts one more kill, so it has to come once per enemy. With 3 killed out of 12 the
// bar fills to 0.25; without the casts, integer division would keep it at 0 until the last kill.
void InGameGUI::EnemyKilledDrawStatus() {
    log_line("Enmeis to kill  " + std::to_string(TotalEnemesToKill));
    EnemyKilled += 1;
    // A layout that set no target shows the bar full rather than dividing by zero.
    const float fill = TotalEnemesToKill > 0 ? static_cast<float>(EnemyKilled) / static_cast<float>(TotalEnemesToKill) : 1.f;
    if (Image* bar = CompletionSTatus.get()) bar->set_fill_amount(fill);
    trace(world(), "hud", {{"field", std::string("progress")}, {"value", double(fill)}});
}

// Takes the damage suffered so far, not the latest hit: after hits of 30 and 20 the argument must
// be 50, which leaves 50. The low end stops at 0, but the high end is open, so -50 gives 150 and
// health above 100 is kept.
void InGameGUI::health_changes(int overall_damage) {
    player_health = std::max(100 - overall_damage, 0);
    show_text(health_value_count, "health", player_health);
}

// air_strike_pressed and medi_kit_pressed decide by these copies whether to use an item or open
// the shop, so new counts must be passed in whenever the real ones change.
void InGameGUI::set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value) {
    total_air_strikes = air_strike_value;
    total_medic_packs = medic_pack_value;
    total_shields = shield_count_value;
    show_text(air_strike_count, "air_strikes", total_air_strikes);
    show_text(medi_kit_count, "medic_kits", total_medic_packs);
}

void InGameGUI::ToggleTut00(bool show) { set_shown(Tut00, show); }

// Has to be started as a routine: it waits 0.3 seconds before it lifts the block that start puts
// on firing.
Routine InGameGUI::permit_to_fire() {
    co_await wait_seconds(permit_delay);
    can_fire = true;
}

void InGameGUI::show_total_coins() { show_text(game_end_total_coins, "", total_coins); }

// ---- level result ----

void InGameGUI::game_is_ended(bool status) {
    // The first result stands. A later report can neither turn a loss into a win nor pay the
    // level's coins a second time.
    if (is_game_ended) return;
    is_game_ended = true;
    // Must be set before calculate_scores, which chooses between paying a win and showing a loss
    // by it.
    game_status = status;
    calculate_scores();
    invoke(op::set_mode_ended, mode_ended_delay);
}

void InGameGUI::set_mode_ended() { Mode = 2; }

void InGameGUI::calculate_scores() {
    World& w = world();
    // Hiding removes them from the tag index, so walk a copy.
    const std::vector<GameObject*> enemies = w.find_all_with_tag(tag::enemy_soldier);
    for (GameObject* enemy : enemies) enemy->set_active(false);

    soldier_killed = GameManager::soldier_killed;
    infantry_units_killed = GameManager::humvee_destroyed;
    heli_destroyed = GameManager::heli_destroyed;
    // Drawn once for the level, so every soldier is worth the same amount within one result.
    const int per_kill = random().range_int(3, 6);
    // With 2 vehicles, 10 soldiers at 4 coins each and 1 helicopter this is 10 + 40 + 10 = 60. A
    // win doubles it later, in pay_win.
    total_coins = 5 * infantry_units_killed + per_kill * soldier_killed + 10 * heli_destroyed;

    // Without a finished measurement there is no average to keep; the stored one stays.
    if (HUDFPS::frame_counter > 0)
        w.system<PrefStore>().set_float(key::level_end_total_fps,
                                        static_cast<float>(HUDFPS::frame_rates / HUDFPS::frame_counter));

    // On a loss the coins worked out above are neither paid nor shown; only the reason and the
    // fail panel come up.
    if (game_status) {
        pay_win();
    } else {
        show_loss_reason();
        show_result_panel(level_fail_panel);
    }
    request_interstitial(level_end_interstitial, false);
}

void InGameGUI::pay_win() {
    auto& prefs = world().system<PrefStore>();
    prefs.set_int(key::FirstLevelTut, 1);
    const int unlocked = prefs.get_int(key::levels_unlocked);
    // Doubled before it is paid and shown, so both use the same figure: a sum of 60 becomes 120.
    total_coins *= 2;
    // Replaying an older level unlocks nothing. With 5 unlocked, winning level 3 leaves 5, while
    // winning level 5 makes it 6.
    if (level_no >= unlocked) {
        // Tested before the unlock count goes up. The count then moves on to 10, so winning level
        // 9 again does not bring the bonus back.
        if (unlocked == air_strike_bonus_level)
            prefs.set_int(key::air_strike_count, prefs.get_int(key::air_strike_count) + air_strike_bonus);
        prefs.set_int(key::levels_unlocked, unlocked + 1);
    }
    pay_coins(world(), total_coins);
    award_stars();

    show_result_panel(level_success_panel);
    log_line("total_____coins" + std::to_string(total_coins));
    show_total_coins();
    show_text(game_end_enimies_killed_count, "", GameManager::soldier_killed);
    // Winning the first level skips the rating question here.
    if (GameManager::level_no > 1) oprn_rate_check();
}

// Stars by the share of shots that found a target; the level keeps its best.
void InGameGUI::award_stars() {
    const int kills = GameManager::soldier_killed;
    const Gun* gun = Gun::instance.get();
    // Without a gun the misses count as zero, so the stars are worked out as if no shot had gone
    // wide.
    const int missed = gun ? gun->bullet_missed : 0;
    stars_earned = level_stars::for_win(kills, missed);
    level_stars::record(world().system<PrefStore>(), level_no, stars_earned);
    const int accuracy = level_stars::accuracy_percent(kills, missed);
    if (Text* t = game_end_accuracy.get()) t->set_text(std::to_string(accuracy) + "%");
    // With 2 stars earned, images 0 and 1 are lit and the rest turn grey, so the list must hold
    // the stars in the order they light up. Empty entries are skipped but still take up their
    // position.
    for (std::size_t i = 0; i < result_stars.size(); ++i)
        if (Image* star = result_stars[i].get()) star->color = static_cast<int>(i) < stars_earned ? star_lit : star_unlit;
    trace(world(), "stars", {{"level", std::int64_t{level_no}}, {"stars", std::int64_t{stars_earned}},
                             {"accuracy", std::int64_t{accuracy}}});
}

void InGameGUI::show_loss_reason() {
    const auto* manager = game_object().get_component<GameManager>();
    // Falls back to the general reason when there is no GameManager on this object or it recorded
    // none, so the panel has something to say in either case.
    const std::string reason = manager && !manager->loss_reason.empty() ? manager->loss_reason : std::string(loss::other);
    // The reason is handed over as a key, not as finished text, so a new reason needs an entry
    // wherever the label looks its keys up.
    if (Text* t = fail_reason_text.get()) t->set_key(reason);
    trace(world(), "loss", {{"reason", reason}});
}

// Takes down the HUD, pause and scratch panels before the result goes up, so that none of them
// stays on screen with it.
void InGameGUI::show_result_panel(const ObjectRef& panel) {
    set_shown(ingame_penel, false);
    set_shown(pause_panel, false);
    set_shown(scrath_panel, false);
    set_shown(panel, true);
}

void InGameGUI::reward_video_add_coins() {
    // Pays the same amount again before doubling the figure shown. If the win paid 120, this pays
    // another 120 and then shows 240; paying after the doubling would bring the sum to 360.
    pay_coins(world(), total_coins);
    set_shown(doubled_panel, true);
    total_coins *= 2;
    show_text(double_coins_text, "", total_coins);
    show_total_coins();
}

// ---- extra life ----

void InGameGUI::get_Paid_Life() {
    // Opens the offer and lets run_life_countdown drain the ring. The ring is not refilled here:
    // it has to be full already, from the scene or from an earlier Give_The_Life. Clearing
    // once_new_Life lets this countdown end the level when it runs out.
    set_shown(Player, false);
    set_shown(get_A_Life, true);
    is_Waiting = true;
    once_new_Life = false;
}

void InGameGUI::run_life_countdown() {
    Image* ring = life_Content.get();
    // Without a ring there is no countdown, and an offer then stays up until something else closes
    // it.
    if (!ring) return;
    if (is_Waiting) {
        // A countdown of no length runs out at once.
        const float step = waitTime_For_Paid_Life > 0 ? time().delta / waitTime_For_Paid_Life : 1.f;
        // The ring itself holds the time left. With a wait of 5 seconds and a delta of 0.02 each
        // frame takes off 0.004, so a full ring lasts about 250 frames.
        ring->set_fill_amount(std::max(ring->fill_amount() - step, 0.f));
    }
    // The ring is tested whether or not an offer is open, so one that starts out empty would end
    // the level on the first update. once_new_Life keeps the end from being called again on each
    // later frame while the ring stays empty.
    if (ring->fill_amount() > 0 || once_new_Life) return;
    once_new_Life = true;
    is_Waiting = false;
    set_shown(get_A_Life, false);
    set_shown(ingame_penel, false);
    set_shown(Player, true);
    if (auto* manager = game_object().get_component<GameManager>()) {
        // The reason goes in before the end is called, because show_loss_reason reads it from the
        // manager when the fail panel is prepared.
        manager->lose_for(loss::out_of_ammo);
        manager->call_game_end();
    } else {
        log_line("InGameGUI has no GameManager to end the level");
    }
}

// The purchase is offered on each call, the video only when the caller asks for it.
void InGameGUI::show_LifePanel(bool video) {
    set_shown(video_LifeContent, video);
    set_shown(buy_LifeContent, true);
}

// True grants the life without charging coins. False sells it for 500 coins, or opens the coin
// shop when the player has too few. All three paths stop the countdown and allow a later
// out-of-ammo offer.
void InGameGUI::Give_The_Life(bool temp) {
    if (temp) {
        set_shown(get_A_Life, false);
        is_Waiting = false;
        // Refilled so that the next offer gets its full time and the test in run_life_countdown
        // does not find an empty ring.
        if (Image* ring = life_Content.get()) ring->set_fill_amount(1);
        // The player was hidden by the offer; a life bought with a video brings it back too.
        set_shown(Player, true);
        // Gives 4 cartridges and leaves the clip alone, unlike the paid life, which draws both
        // numbers at random.
        restore_gun(video_life_ammo, -1);
        stop_checking = true;
        return;
    }
    // Checks the stored purse, not the member total_coins, which holds only this level's winnings.
    // Exactly 500 is enough and leaves 0.
    if (world().system<PrefStore>().get_int(key::total_coins) >= life_price) {
        set_shown(get_A_Life, false);
        is_Waiting = false;
        gun_value_set();
        stop_checking = true;
        pay_coins(world(), -life_price);
        if (Image* ring = life_Content.get()) ring->set_fill_amount(1);
        return;
    }
    // Not enough coins: the coin shop opens over the offer, which stays up to return to.
    set_shown(Nec_Panel, true);
    set_shown(ingame_penel, false);
    // Tells the shop to lead back to the offer rather than to the HUD that was just hidden.
    if (GameObject* shop = Nec_Panel.get()) shop->send_message(msg::set_prev_panel, get_A_Life);
    // Stopping the countdown keeps the level from being lost while the player is in the shop.
    is_Waiting = false;
    stop_checking = true;
}

void InGameGUI::gun_value_set() {
    log_line("ssadg");
    // Comes before restore_gun, because hidden objects drop out of the tag index: a gun held under
    // the player could not be found by its tag while the player is hidden.
    set_shown(Player, true);
    const int ammo = random().range_int(4, 7);
    const int clip = random().range_int(4, 7);
    restore_gun(ammo, clip);
}

// A clip of -1 leaves the gun's clip as it is.
void InGameGUI::restore_gun(int ammo, int clip) {
    Gun* gun = find_gun(world());
    if (gun) {
        // The new number replaces what is left instead of adding to it.
        gun->AmmoIn = ammo;
        if (clip >= 0) gun->clip_size_bullets = clip;
        if (Slider* zoom = gun->zoom_slider.get()) zoom->set_value(0);
        gun->bullet_fired();  // the HUD shows the new cartridges
        gun->lower_scope();
    }
    // Zooming belongs to the class and not to one gun, so it is cleared even when no gun was
    // found.
    Gun::Zooming = false;
}

// ---- shops and consumables ----

void InGameGUI::open_shop_from(const ObjectRef& from, const ObjectRef& shop) {
    GameObject* panel = shop.get();
    // Leaves before anything is hidden, so a missing shop does not take away the panel the player
    // is on.
    if (!panel) {
        log_line("InGameGUI has no shop panel to open");
        return;
    }
    panel->set_active(true);
    // The shop must know the panel it was opened from, as that one is hidden next and has to be
    // brought back on closing.
    panel->send_message(msg::set_prev_panel, from);
    set_shown(from, false);
}

void InGameGUI::buy_button_pressed() {
    open_shop_from(level_fail_panel, store_panel);
    click_sound();
}

void InGameGUI::air_strike_pressed() {
    // With none left the button leads to the shop instead. The count is not lowered here; a new
    // one comes in through set_items_gui_values.
    if (total_air_strikes <= 0) {
        open_shop_from(ingame_penel, store_panel);
        return;
    }
    if (store_item_controller* keeper = store_controller.get()) keeper->bombard_enemies();
    play_ui_sound(world(), msg::play_request_air_strike);
}

void InGameGUI::medi_kit_pressed() {
    // The same rule as for air strikes: an empty stock opens the shop, and the HUD is where it
    // returns to.
    if (total_medic_packs <= 0) {
        open_shop_from(ingame_penel, store_panel);
        return;
    }
    if (store_item_controller* keeper = store_controller.get()) keeper->use_medic_kit();
}

void InGameGUI::refresh_values() {
    // Read again from the store because a purchase may have changed it since start; the keeper
    // then works out its own values anew.
    last_saved_missile_count = world().system<PrefStore>().get_int(key::saved_missiles, 0);
    if (store_item_controller* keeper = store_controller.get()) keeper->calculate_variable_values();
}

// The stored rockets never grow from a level's end: the rockets left include those carried in,
// so keeping them all would let a level lost over and over pile rockets up.
void InGameGUI::check_for_rockets() {
    PrefStore& prefs = world().system<PrefStore>();
    // With 5 stored and 3 remaining, 3 are kept; with 2 stored and 6 remaining, it stays at 2. The
    // outer max turns a negative count into 0.
    prefs.set_int(key::saved_missiles, std::max(std::min(prefs.get_int(key::saved_missiles, 0), rocket_remaining), 0));
}

void InGameGUI::start_play() {
    // Lifts a scale of 0 left by a pause before the level is loaded again.
    set_time_scale_to(1);
    world().system<SceneManager>().reload();
}

// ---- pause and leaving the level ----

void InGameGUI::set_time_scale_to(float value) { set_time_scale(world(), value); }

void InGameGUI::click_sound() { play_ui_sound(world(), msg::play_click_sound); }

void InGameGUI::paused_btn_pressed() {
    // Only play can be paused: before START, a pause (a lost window focus, a key) would run
    // time behind the start panel once resumed, and a finished level has nothing to pause.
    if (Mode != 0) return;
    request_interstitial(pause_interstitial, false);
    set_shown(ingame_penel, false);
    set_shown(pause_panel, true);
    // At scale 0 the frame-rate meter takes no samples either, so time spent paused does not enter
    // its average.
    set_time_scale_to(0);
    // From here a second pause request is turned away by the test above until resume_pressed sets
    // the mode back to 0.
    Mode = 1;
    click_sound();
}

void InGameGUI::resume_pressed() {
    set_time_scale_to(1);
    Mode = 0;
    // A film paused from the keyboard goes on as a film: the HUD comes back when it ends.
    set_shown(ingame_penel, !last_shot_film_playing(world()));
    set_shown(pause_panel, false);
    click_sound();
}

// Callers ask this before they touch the time scale or the level number, so a refusal leaves the
// level as it was, with only the click heard.
bool InGameGUI::can_load(const std::string& scene) {
    if (!loading_obj.get()) {
        log_line("InGameGUI has no loading panel");
        return false;
    }
    // Leaving for a scene that is not there would strand the player behind the loading
    // panel; say so once and leave the level as it is.
    if (!scene.empty() && !world().system<Assets>().exists("scenes/" + scene + ".json")) {
        log_line("scene " + scene + " is not there to load");
        return false;
    }
    return true;
}

// An empty name reloads the level.
void InGameGUI::start_loading(const std::string& scene) {
    // Used without a test, so can_load must have returned true first.
    GameObject* panel = loading_obj.get();
    panel->set_active(true);
    if (scene.empty())
        panel->send_message(msg::start_loading_loaded);
    else
        panel->send_message(msg::start_loading, scene);
}

void InGameGUI::restart_btn_pressed() {
    if (!can_load("")) return click_sound();
    // The button can be pressed from the pause panel, where time stands still; it is set running
    // before the loading starts.
    set_time_scale_to(1);
    start_loading("");
    click_sound();
}

void InGameGUI::home_btn_pressed() {
    if (!can_load(scene::main_menu)) return click_sound();
    set_time_scale_to(1);
    start_loading(scene::main_menu);
    click_sound();
}

void InGameGUI::next_button_pressed() {
    if (!can_load(scene::main_menu)) return click_sound();
    set_time_scale_to(1);
    // Both numbers go up together: this copy serves the rest of this level, and the shared one is
    // what the next level's start reads. The unlock itself was already stored by pay_win.
    level_no += 1;
    GameManager::level_no += 1;
    // The way to the next level leads through the main menu, so this flag carries the request for
    // weapon selection over to it.
    GameManager1::make_weapon_selection = true;
    start_loading(scene::main_menu);
    click_sound();
}

// ---- rating and sharing ----

void InGameGUI::rate_us_pressed() {
    world().system<PrefStore>().set_int(key::rate_us_propmt, 1);
    if (!links::rate_us_link.value().empty()) world().system<LinkOpener>().open(links::rate_us_link.value());
    click_sound();
}

void InGameGUI::oprn_rate_check() {
    // A stored -1 brings up the like-the-game question. After a yes, stored as 1, the rating
    // prompts follow their schedule; after a no, stored as 0, nothing more is asked.
    switch (world().system<PrefStore>().get_int(key::yes_no_rate_us)) {
        case -1: start_routine(ask_when_result_settled()); break;
        case 1: apply_rate_schedule(); break;
        default: break;
    }
}

// The like-the-game question waits until the result panel has slid in: over a panel caught
// half-way the player would read it over the numbers and the buttons. A result left before
// then asks nothing.
Routine InGameGUI::ask_when_result_settled() {
    GameObject* result = level_success_panel.get();
    const curveMove* slide = result ? result->get_component<curveMove>() : nullptr;
    // A panel without a slide has nothing to wait for, so the question appears at once.
    if (slide) {
        co_await next_frame();  // the slide starts over when the panel is first shown
        while (result->active_in_hierarchy() && slide->incrementStep < 1) co_await next_frame();
        // The wait also ends when the panel is hidden, and this tells that case from a finished
        // slide.
        if (!result->active_in_hierarchy()) co_return;
    }
    set_shown(rate_us_check_panel, true);
}

void InGameGUI::apply_rate_schedule() {
    const int rated = world().system<PrefStore>().get_int(key::rate_us_pressed, 0);
    const int level = GameManager::level_no;
    // While unrated, the prompt comes on level 1 and on multiples of four: level 8 shows it, level
    // 6 hides it. Once rated is nonzero, both the rating and the sharing panel are put away on any
    // level.
    if (rated == 0 && level == 1) {
        set_shown(rate_us_panel, true);
    } else if (rated != 0 || level % rate_prompt_every != 0) {
        set_shown(rate_us_panel, false);
        set_shown(share_us_panel, false);
    } else {
        set_shown(rate_us_panel, true);
    }
}

void InGameGUI::yes_or_no(int temp) {
    // Lets only 0 and 1 into the store, the two answers that oprn_rate_check tells apart from an
    // unanswered question.
    if (temp != 0 && temp != 1) return;
    set_shown(rate_us_check_panel, false);
    world().system<PrefStore>().set_int(key::yes_no_rate_us, temp);
    if (temp == 1) {
        // A yes goes straight on to the rating panel, without waiting for the schedule.
        set_shown(rate_us_panel, true);
        return;
    }
    // The menu's rate button changes to "more games" once the player declined.
    if (Component* button = scene_component_named(world(), "rate_us_check"))
        if (auto on_enable = button->type().hooks().on_enable) on_enable(button);
}

void InGameGUI::share_through_platform() {
    // The sharing is done by a scene component found by its name; without one the call does
    // nothing.
    if (Component* share = scene_component_named(world(), "Share")) share->call(op::share_game);
}

void InGameGUI::share_game() {
    world().system<PrefStore>().set_int(key::share_us_propmt, 1);
    share_through_platform();
    pay_coins(world(), share_reward);
    // Added to the level's figure as well as to the purse, so the result panel keeps up: 120 shown
    // becomes 220.
    total_coins += share_reward;
    show_total_coins();
    set_shown(share_us_panel, false);
    set_shown(share_added_coins, true);
}

// Shares without the reward and without marking the share prompt as answered.
void InGameGUI::simple_share() {
    share_through_platform();
    click_sound();
}

void InGameGUI::share_close_btn() { set_shown(share_us_panel, false); }

void InGameGUI::ok_pressed_doubled() {
    set_shown(doubled_panel, false);
    click_sound();
}

void InGameGUI::ok_pressed_share_added_coins() {
    set_shown(share_us_panel, false);
    set_shown(share_added_coins, false);
}

// ---- ads ----

void InGameGUI::show_ad_without_date_checker(int type) { request_interstitial(type, false); }
void InGameGUI::show_ad_with_date_checker(int type) { request_interstitial(type, true); }
void InGameGUI::Show_Banner(int) {}
void InGameGUI::Hide_Banner() {}

void InGameGUI::request_interstitial(int type, bool date_check) {
    // The fh:: is needed: inside the class the plain name finds this member, which hides the free
    // function. Without an ads object no request is made.
    if (GameObject* ads = ads_obj.get()) fh::request_interstitial(*ads, type, date_check);
}

FH_REGISTER_COMPONENT(InGameGUI);

}  // namespace fh
