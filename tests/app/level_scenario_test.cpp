// Whole levels played headless through the real runner, scene data and frame loop, read back
// through the trace a tool would read.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/preloadingscene.h"
#include "app/level_run.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "creatures/enemy_damage.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"
#include "menus/main_menu_1.h"

namespace fh {
namespace {

using level_run::json;
using level_run::Level;

// Sends one hit, as a shot would, to every charging creature and to idle ones while the goal
// still asks for idle kills.
void shoot_chargers_and_the_idle_goal(World& world) {
    const std::vector<GameObject*> creatures = world.find_all_with_tag("enemy_soldier");
    for (GameObject* c : creatures) {
        const auto* d = c->get_component<enemy_damage>();
        if (c->transform().parent() || !d || d->is_dead) continue;
        if (!d->isIAmIdle || array_start_pos::EnmeisToKilledIdle > 0) c->send_message("damage_is", 100.f);
    }
}

TEST_F(Level, NobodyShootingLosesWhenTheChargersAttackLands) {
    tutorial_done();
    RunnerOptions o = options_for(2);
    o.autostart = true;
    const auto trace = play(o);
    const auto hits = events(trace, "player_hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["damage"], 1000.0);
    const auto results = events(trace, "result");
    ASSERT_EQ(results.size(), 1u) << "one result only";
    EXPECT_EQ(results[0]["won"], false);
    EXPECT_FALSE(events(trace, "chase_start").empty());
    // The attack plays in slow motion, then time runs again.
    const auto scales = events(trace, "time_scale");
    EXPECT_TRUE(std::any_of(scales.begin(), scales.end(), [](const json& s) { return std::abs(s["value"].get<double>() - 0.2) < 1e-6; }));
}

TEST_F(Level, KillingEveryCreatureWinsAndTheResultComesThreeSecondsAfterTheLastDeath) {
    tutorial_done();
    RunnerOptions o = options_for(1);
    o.autostart = true;
    int goal = -1;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        if (r.world().system<SceneManager>().active_scene() != "1") return;
        if (goal < 0 && !r.world().find_all_with_tag("enemy_soldier").empty())
            goal = array_start_pos::EnemiesToKillInThisLevel + array_start_pos::EnmeisToKilledIdle;
        // Each charger as it comes and the idle creatures the goal asks for, so the win comes
        // from the goal counters with creatures still out there, not from an empty field.
        if (goal >= 0) shoot_chargers_and_the_idle_goal(r.world());
    });
    const auto deaths = events(trace, "death");
    ASSERT_GT(goal, 0);
    ASSERT_EQ(deaths.size(), static_cast<std::size_t>(goal));
    const auto results = events(trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["won"], true);
    const double after = results[0]["t"].get<double>() - deaths.back()["t"].get<double>();
    EXPECT_NEAR(after, 3.0, 0.11) << "2 s before the end starts (plus up to 6 frames for the check) and 1 s more";
    const auto coins = events(trace, "coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_GT(coins[0]["paid"].get<int>(), 0);
}

TEST_F(Level, TheClockCountsDownToZeroAndLosesOnTheNextTick) {
    RunnerOptions o = options_for(1);  // fresh install: the tutorial holds the charger
    o.autostart = true;
    bool shortened = false;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        if (!shortened && r.world().time().now > 1.5) {
            GameManager::Time_to_over = 3;
            shortened = true;
        }
    });
    std::vector<std::string> shown;
    for (const json& c : events(trace, "clock")) shown.push_back(c["text"]);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(shown.end() - 4, shown.end()), (std::vector<std::string>{"0:03", "0:02", "0:01", "0:00"}));
    const auto results = events(trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["won"], false);
    // The tick after 0:00 ends the level; the result follows one second later.
    EXPECT_NEAR(results[0]["t"].get<double>() - events(trace, "clock").back()["t"].get<double>(), 2.0, 0.05);
}

TEST_F(Level, ACompulsoryFirstKillSendsNoChargerUntilTheFirstShot) {
    tutorial_done();
    RunnerOptions o = options_for(4);  // its wave waits for the first shot
    o.autostart = true;
    o.max_seconds = 30;
    bool spawned = false;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        if (!spawned && r.world().time().now > 15) {
            r.world().find_with_tag("starter")->send_message("SpawnChasingEnemies");
            spawned = true;
        }
    });
    const auto chases = events(trace, "chase_start");
    ASSERT_FALSE(chases.empty());
    EXPECT_GT(chases.front()["t"].get<double>(), 15.0) << "nobody charges before the shot";
}

TEST_F(Level, PressingStartTwiceStartsOneEggRunAndOneClock) {
    tutorial_done();
    RunnerOptions o = options_for(2);
    o.frames = 60 * 6;
    o.script = script("1.0 tap /HUD/start_panel/start_button\n1.02 tap /HUD/start_panel/start_button\n");
    const auto trace = play(o);
    EXPECT_EQ(events(trace, "play_started").size(), 1u);
    EXPECT_EQ(events(trace, "chase_start").size(), 1u);
    EXPECT_LE(events(trace, "clock").size(), 7u) << "one tick a second";
}

TEST_F(Level, SameLevelAndSeedGiveTheSameTrace) {
    RunnerOptions a = options_for(3, "first"), b = options_for(3, "second");
    a.autoplay = b.autoplay = true;
    b.profile_dir = (dir / "other_profile").string();
    EXPECT_EQ(play(a), play(b));
}

TEST_F(Level, ThePilotGoesOnFromTheResultPanel) {
    RunnerOptions o = options_for(1);
    o.autoplay = true;
    o.seed = 1;
    LogCapture log;
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.start());
    while (!runner.finished()) runner.frame();
    EXPECT_EQ(runner.result(), true);
    if (runner.world().system<Assets>().exists("scenes/main_menu.json")) {
        // "Next" brings the menu back open on the level selection, with the following level.
        EXPECT_EQ(runner.world().system<SceneManager>().active_scene(), "main_menu");
        EXPECT_TRUE(main_menu_1::IsCameDirect);
        EXPECT_EQ(GameManager::level_no, 2);
    } else {
        // With no menu to go to, the level stays as it is and says so.
        EXPECT_TRUE(log.contains("scene main_menu is not there to load"));
        EXPECT_EQ(GameManager::level_no, 1);
    }
}

TEST_F(Level, ThePerfectPilotWinsTheWholeFirstChapter) {
    int paid = 0;
    for (int level = 1; level <= 21; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RunnerOptions o = options_for(level, "level_" + std::to_string(level));
        o.autoplay = true;
        o.seed = 2;
        const auto trace = play(o);
        const auto results = events(trace, "result");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["won"], true);
        for (const json& c : events(trace, "coins")) paid += c["paid"].get<int>();
    }
    World reader;
    const auto& prefs = reader.add_system<PrefStore>(dir / "profile" / "prefs.db");
    EXPECT_EQ(prefs.get_int("levels_unlocked"), 22);
    // The first run's coins and every payment the traces report, nothing else.
    EXPECT_EQ(prefs.get_int("total_coins"), preloadingscene::start_up_coins(preloadingscene::development_build, false) + paid);
}

}  // namespace
}  // namespace fh
