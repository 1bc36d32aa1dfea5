/*
 * Exercises the in-game HUD from kills and health to pause, the extra-life offer and the win or
 * loss screen. The fixture builds a small scene with panels, texts and images wired into an
 * InGameGUI, and a trace listener collects coin payments, time-scale changes and HUD updates as
 * they happen. Tests step the World to let delayed results and countdowns run, then compare
 * panels, stored preferences and the collected events. Level number, kills, zoom and the waiting
 * flag are statics, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/hud_fps.h"
#include "level/in_game_gui.h"
#include "weapon/gun.h"

namespace fh {
namespace {

// Stands in for a shop panel: remembers which panel it was opened from.
class PanelProbe : public Component {
public:
    ObjectRef came_from;
    void set_prev_panel(GameObject* panel) { came_from = panel; }
    // The HUD cannot know this local type, so the method has to be reachable through its name. The
    // string must match the one the HUD uses, or came_from stays empty.
    static void bind(Binding<PanelProbe>& b) { b.op<&PanelProbe::set_prev_panel>("set_prev_panel"); }
};

// Both are 64-bit because the trace field is read with std::get, which throws on any other stored
// type.
struct CoinEvent {
    std::int64_t paid, total;
};

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        // Registered before the HUD exists, so events from its creation are collected too. The
        // callback captures this and fills the vectors below, which the checks compare in order.
        world.system<Trace>().listen([this](std::string_view ev, std::initializer_list<TraceField> fields) {
            if (ev == "coins")
                coins.push_back({std::get<std::int64_t>(*find_field(fields, "paid")),
                                 std::get<std::int64_t>(*find_field(fields, "total"))});
            // Traced as a double and narrowed to float, so it can be compared with the float
            // scales the tests list.
            if (ev == "time_scale") scales.push_back(float(std::get<double>(*find_field(fields, "value"))));
            if (ev == "hud") hud_fields.push_back(std::get<std::string>(*find_field(fields, "field")));
        });
        player = &world.create_object("player");
        // The fixture hands the HUD no pointer to the player, yet the extra-life offer switches
        // this object off, so it has to be found through the scene.
        player->set_tag("Player");
        hud_object = &world.create_object("HUD");
        hud_object->set_tag("ingamegui");
        hud = &hud_object->add_component<InGameGUI>();
        hud->ingame_penel = panel("ingame");
        // The result, pause, life and shop panels start hidden, so finding one shown later proves
        // that the HUD opened it.
        hud->pause_panel = panel("pause", false);
        hud->level_success_panel = panel("success", false);
        hud->level_fail_panel = panel("fail", false);
        hud->get_A_Life = panel("life", false);
        hud->Nec_Panel = panel("coin shop", false);
        hud->Nec_Panel->add_component<PanelProbe>();
        hud->game_end_total_coins = text("coins");
        hud->double_coins_text = text("doubled");
        hud->health_value_count = text("health");
        hud->life_Content = &world.create_object("ring").add_component<Image>();
        hud->CompletionSTatus = &world.create_object("bar").add_component<Image>();
        manager = &hud_object->add_component<GameManager>();
    }
    void TearDown() override { reset_process_statics(); }

    ObjectRef panel(const std::string& name, bool on = true) {
        GameObject& o = world.create_object(name);
        o.set_active(on);
        return &o;
    }
    Ref<Text> text(const std::string& name) { return &world.create_object(name).add_component<Text>(); }
    // Counts time in steps rather than game time, so it also runs while the scale is 0. Adding up
    // 1/60 in float can give one step more or less than the exact quotient; waits should leave
    // some margin.
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.f) world.step(1 / 60.f);
    }
    PrefStore& prefs() { return world.system<PrefStore>(); }
    // Reads the object's own flag, not whether its parents are active, and needs a reference that
    // is set.
    static bool shown(const ObjectRef& o) { return o->active_self(); }

    // Play of level `level` with `kills` kills, past the first frame.
    void play_level(int level, int kills) {
        // The level has to be known before the first frame, while the kills are set after it,
        // because the GameManager clears its counters as it starts and would wipe them.
        GameManager::level_no = level;
        world.step(1 / 60.f);
        GameManager::soldier_killed = kills;
    }

    World world;
    GameObject* player = nullptr;
    GameObject* hud_object = nullptr;
    InGameGUI* hud = nullptr;
    GameManager* manager = nullptr;
    std::vector<CoinEvent> coins;
    std::vector<float> scales;
    std::vector<std::string> hud_fields;
};

TEST_F(Hud, WinPaysEveryKillTwiceAndTheVideoDoublesIt) {
    prefs().set_int("total_coins", 100);
    prefs().set_int("levels_unlocked", 5);
    play_level(3, 7);
    // Fixes the random factor in the payment: 7 kills * 4 * 2 = 56, which takes 100 coins to 156.
    // It must be queued before the result is worked out.
    world.random().queue_int(4);
    hud->game_is_ended(true);

    EXPECT_EQ(prefs().get_int("total_coins"), 156);
    EXPECT_EQ(hud->game_end_total_coins->text, "56");
    EXPECT_TRUE(shown(hud->level_success_panel));
    EXPECT_FALSE(shown(hud->ingame_penel));
    EXPECT_EQ(prefs().get_int("FirstLevelTut"), 1);
    EXPECT_EQ(prefs().get_int("levels_unlocked"), 5) << "a passed level unlocks nothing";
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].paid, 56);
    EXPECT_EQ(coins[0].total, 156);

    // Pays the same 56 again, so the total becomes 156 + 56 = 212 and both texts show the doubled
    // 112.
    hud->reward_video_add_coins();
    EXPECT_EQ(prefs().get_int("total_coins"), 212);
    EXPECT_EQ(hud->game_end_total_coins->text, "112");
    EXPECT_EQ(hud->double_coins_text->text, "112");
}

TEST(HudUnlocks, WinningTheHighestLevelUnlocksTheNextAndLevelNineGivesAirStrikes) {
    struct Case {
        int level, unlocked, unlocked_after, air_strikes_after;
    };
    // A win unlocks a level when the one played equals the highest unlocked: 7 of 7 gives 8, but 3
    // of 7 leaves 7. Level nine adds three air strikes, 2 to 5, and does so on the unlocking win
    // alone; replaying it with 10 unlocked adds none.
    for (Case c : {Case{9, 9, 10, 5}, Case{9, 10, 10, 2}, Case{3, 7, 7, 2}, Case{7, 7, 8, 2}}) {
        reset_process_statics();
        World world;
        auto& prefs = world.system<PrefStore>();
        prefs.set_int("levels_unlocked", c.unlocked);
        prefs.set_int("air_strike_count", 2);
        GameManager::level_no = c.level;
        // No panels or texts are assigned here, so game_is_ended also has to cope with unset
        // references.
        auto& hud = world.create_object("HUD").add_component<InGameGUI>();
        world.step(1 / 60.f);
        hud.game_is_ended(true);
        EXPECT_EQ(prefs.get_int("levels_unlocked"), c.unlocked_after) << "level " << c.level;
        EXPECT_EQ(prefs.get_int("air_strike_count"), c.air_strikes_after) << "level " << c.level;
    }
    // This test has no fixture to tear down, so it clears the level number itself before other
    // tests run.
    reset_process_statics();
}

TEST_F(Hud, LossPaysNothingAndOnlyTheFirstResultCounts) {
    prefs().set_int("total_coins", 40);
    // Level 3 is the highest unlocked, so if the second message below counted as a win it would
    // show here as 4.
    prefs().set_int("levels_unlocked", 3);
    play_level(3, 7);
    hud_object->send_message("game_is_ended", false);
    hud_object->send_message("game_is_ended", true);

    EXPECT_TRUE(shown(hud->level_fail_panel));
    EXPECT_FALSE(shown(hud->level_success_panel));
    EXPECT_EQ(prefs().get_int("total_coins"), 40);
    EXPECT_EQ(prefs().get_int("levels_unlocked"), 3);
    EXPECT_TRUE(coins.empty());
    EXPECT_FALSE(hud->game_status);
    EXPECT_EQ(hud->Mode, 0) << "the ended mode follows a moment later";
    frames(0.25f);
    EXPECT_EQ(hud->Mode, 2);
}

TEST_F(Hud, PauseFreezesTimeAndResumeRestoresIt) {
    world.step(1 / 60.f);
    hud->paused_btn_pressed();
    EXPECT_EQ(hud->Mode, 1);
    EXPECT_EQ(world.time().scale, 0.f);
    EXPECT_TRUE(shown(hud->pause_panel));
    EXPECT_FALSE(shown(hud->ingame_penel));
    hud->resume_pressed();
    EXPECT_EQ(hud->Mode, 0);
    EXPECT_EQ(world.time().scale, 1.f);
    EXPECT_FALSE(shown(hud->pause_panel));
    EXPECT_TRUE(shown(hud->ingame_penel));
    // Compares the whole list, so an extra scale change, even one that sets the same value again,
    // fails the test.
    EXPECT_EQ(scales, (std::vector<float>{0.f, 1.f}));
}

TEST_F(Hud, HealthIsShownFromTheDamageAndNeverBelowZero) {
    world.step(1 / 60.f);
    // Health is 100 minus the reported damage, clamped at 0 but not at 100: 30 gives 70, 130 gives
    // 0 and -120 gives 220. The damage is a running total and not an increment; added up, the
    // three would leave 60.
    for (auto [damage, shown_health] : {std::pair{30, "70"}, {130, "0"}, {-120, "220"}}) {
        hud_object->send_message("health_changes", damage);
        EXPECT_EQ(hud->health_value_count->text, shown_health) << "damage " << damage;
    }
}

TEST_F(Hud, ArmourReportedBeforeTheFirstFrameIsKept) {
    // Sent before any step, so the HUD's own start-up must not put the default 100 back over it.
    hud->health_changes(-120);
    world.step(1 / 60.f);
    EXPECT_EQ(hud->health_value_count->text, "220");
}

TEST_F(Hud, EveryKillFillsTheProgressBar) {
    world.step(1 / 60.f);
    // Set after the first frame, so start-up cannot replace it. Two kills of four then fill 2 / 4
    // = 0.5.
    hud->TotalEnemesToKill = 4;
    LogCapture log;
    hud->EnemyKilledDrawStatus();
    hud->EnemyKilledDrawStatus();
    EXPECT_FLOAT_EQ(hud->CompletionSTatus->fill_amount(), 0.5f);
    EXPECT_TRUE(log.contains("Enmeis to kill  4"));
    EXPECT_EQ(hud_fields, (std::vector<std::string>{"kills", "health", "progress", "progress"}));
}

// ---- extra life ----

TEST_F(Hud, ExtraLifeUnansweredLosesTheLevel) {
    world.step(1 / 60.f);
    hud->get_Paid_Life();
    EXPECT_FALSE(player->active_self());
    EXPECT_TRUE(shown(hud->get_A_Life));
    frames(4.5f);
    EXPECT_GT(hud->life_Content->fill_amount(), 0.f);
    EXPECT_FALSE(hud->is_game_ended);
    // Makes 6.5 s in all. The bar was not empty at 4.5 s and the result needs one more second, so
    // the countdown has to end between 4.5 s and 5.5 s.
    frames(2.f);  // the countdown ends, the result follows a second later
    EXPECT_FALSE(InGameGUI::is_Waiting);
    EXPECT_TRUE(player->active_self());
    EXPECT_FALSE(shown(hud->get_A_Life));
    EXPECT_TRUE(hud->is_game_ended);
    EXPECT_TRUE(shown(hud->level_fail_panel));
}

TEST_F(Hud, ExtraLifeWithoutEnoughCoinsOpensTheCoinShopAndStopsTheCountdown) {
    // One coin short of the price of 500, which pins the boundary.
    prefs().set_int("total_coins", 499);
    world.step(1 / 60.f);
    hud->get_Paid_Life();
    // Cleared so that the true expected below must come from Give_The_Life.
    hud->stop_checking = false;  // the creature that made the offer
    frames(1.f);
    hud->Give_The_Life(false);

    EXPECT_TRUE(shown(hud->Nec_Panel));
    EXPECT_FALSE(shown(hud->ingame_penel));
    EXPECT_TRUE(shown(hud->get_A_Life));
    EXPECT_EQ(hud->Nec_Panel->get_component<PanelProbe>()->came_from, hud->get_A_Life);
    EXPECT_TRUE(hud->stop_checking);
    EXPECT_EQ(prefs().get_int("total_coins"), 499);
    const float fill = hud->life_Content->fill_amount();
    // Longer than the whole countdown, so one that was still running would have emptied the ring
    // and lost the level.
    frames(6.f);
    EXPECT_FLOAT_EQ(hud->life_Content->fill_amount(), fill);
    EXPECT_FALSE(hud->is_game_ended);
}

class HudWithGun : public Hud {
protected:
    void SetUp() override {
        // The base set-up comes first, because it resets the statics and creates the hud used
        // below.
        Hud::SetUp();
        GameObject& holder = world.create_object("rifle");
        holder.set_tag("gun");
        gun = &holder.add_component<Gun>();
        gun->zoom_slider = &world.create_object("zoom").add_component<Slider>();
        // A value other than 0, so that the reset to 0 checked later is visible.
        gun->zoom_slider->set_value(0.7f);
        hud->ammo_text = text("ammo");
        world.step(1 / 60.f);
        // Ammunition and zoom are changed after the first frame, so the gun's start-up cannot undo
        // them.
        gun->AmmoIn = 0;
        Gun::Zooming = true;
        hud->get_Paid_Life();
        // Lets the ring run down for a second, so a full ring afterwards shows that it was
        // refilled.
        frames(1.f);
    }
    // Holds for both ways of paying: the offer closes, the player returns and the zoom is dropped.
    // The ammunition text is compared with the gun's actual count, so callers check the number
    // itself.
    void expect_life_given() {
        EXPECT_FALSE(shown(hud->get_A_Life));
        EXPECT_FALSE(InGameGUI::is_Waiting);
        EXPECT_TRUE(player->active_self());
        EXPECT_FLOAT_EQ(hud->life_Content->fill_amount(), 1.f);
        EXPECT_EQ(gun->zoom_slider->value(), 0.f);
        EXPECT_FALSE(Gun::Zooming);
        EXPECT_EQ(hud->ammo_text->text, std::to_string(gun->AmmoIn));
        frames(6.f);
        EXPECT_FALSE(hud->is_game_ended) << "the countdown is over";
    }
    Gun* gun = nullptr;
};

TEST_F(HudWithGun, ExtraLifeForCoinsCostsFiveHundredAndReloads) {
    prefs().set_int("total_coins", 650);
    // The first queued number ends up in AmmoIn and the second in clip_size_bullets; they differ
    // so that a swap would be noticed.
    world.random().queue_int(6);
    world.random().queue_int(5);
    LogCapture log;
    hud->Give_The_Life(false);
    EXPECT_EQ(prefs().get_int("total_coins"), 150);
    EXPECT_EQ(gun->AmmoIn, 6);
    EXPECT_EQ(gun->clip_size_bullets, 5);
    EXPECT_TRUE(log.contains("ssadg"));
    expect_life_given();
}

TEST_F(HudWithGun, ExtraLifeForAVideoGivesFourCartridges) {
    prefs().set_int("total_coins", 650);
    // True stands for the video: four cartridges whatever the random numbers, and the 650 coins
    // stay untouched.
    hud->Give_The_Life(true);
    EXPECT_EQ(gun->AmmoIn, 4);
    EXPECT_EQ(prefs().get_int("total_coins"), 650);
    expect_life_given();
}

TEST_F(Hud, CountdownOfAnEarlierLevelDoesNotCarryOver) {
    // The flag is static and outlives a World, so adding the component has to clear it, before any
    // frame runs.
    InGameGUI::is_Waiting = true;
    World next;
    next.create_object("HUD").add_component<InGameGUI>();
    EXPECT_FALSE(InGameGUI::is_Waiting);
}

// ---- frame-rate meter ----

TEST_F(Hud, FrameRateMeterAveragesWholeIntervalsIntoTheLevelEnd) {
    auto& meter = world.create_object("fps").add_component<HUDFPS>();
    meter.game_object().add_component<Text>();
    prefs().set_float("level_end_total_fps", 45.f);
    world.time().scale = 0;
    frames(2.f);
    EXPECT_EQ(HUDFPS::frame_counter, 0) << "a frozen game is not measured";
    hud->calculate_scores();
    EXPECT_FLOAT_EQ(prefs().get_float("level_end_total_fps"), 45.f) << "nothing measured, nothing stored";

    world.time().scale = 1;
    // Two seconds plus one frame, so rounding cannot leave the second interval unfinished. The
    // counter counts measured intervals, not frames, and so reaches 2.
    for (int i = 0; i < 121; ++i) world.step(1 / 60.f);
    EXPECT_EQ(HUDFPS::frame_counter, 2);
    hud->game_is_ended(false);
    EXPECT_NEAR(prefs().get_float("level_end_total_fps"), 60.f, 0.01f);
#ifdef FH_DEVELOPMENT_BUILD
    EXPECT_EQ(meter.game_object().get_component<Text>()->text, "60.00 FPS");
#endif
}

}  // namespace
}  // namespace fh
