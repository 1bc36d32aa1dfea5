/*
 * Checks which preference keys the first-run routine writes, with which type and value, and what a
 * repeated run leaves alone. The routine is called directly with three sets of defaults, then once
 * through the start-up scene's first frame. It touches both the World's PrefStore and the static
 * volumes in GameManager1, so the fixture resets the statics around each test while every World
 * brings its own store.
 */
#include <gtest/gtest.h>

#include <variant>

#include "ads/preloadingscene.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/first_run_prefs.h"
#include "level/game_manager1.h"

namespace fh {
namespace {

using Expected = std::variant<int, float, std::string>;

// Every key the first-run routine writes on a fresh install, with the start-up scene's
// coins and rate-us values left out (they are the two parameters).
const std::vector<std::pair<std::string, Expected>> first_run_table = {
    {"level_no_1_fail_count", 1}, {"level_no_2_fail_count", 1}, {"level_no_3_fail_count", 1},
    {"level_no_4_fail_count", 1}, {"level_no_5_fail_count", 1},
    {"stars_value1", std::string(61, '0')}, {"stars_value2", std::string(61, '0')}, {"stars_value3", std::string(61, '0')},
    {"tutorial", 0}, {"weapons_unlocked_1", 1},
    {"Admob_ad_count", 1}, {"Vanta_ad_count", 1}, {"Home_ad_count", 1}, {"Reward_ad_count", 1},
    {"level_start_count", 1}, {"consent", -1}, {"which_country", std::string()},
    {"fake_loading_time_factor", 6.0f}, {"level_end_total_fps", 60.0f},
    {"air_strike_count", 2}, {"medic_pack_count", 3},
    {"sound_value", 0.5f}, {"music_value", 0.5f},
    {"grenade_count", 2}, {"tut", 0}, {"rate_us_pressed", 0}, {"sen_value", 0.5f},
};

// Checks the stored kind as well as the value, so a number saved under the wrong type fails. The
// ASSERT leaves just this helper when a key is missing; the caller's loop goes on to the next key.
void expect_value(const PrefStore& s, const std::string& key, const Expected& want) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(s.has_key(key));
    // get_if gives null when the variant holds another type, which is what selects the branch.
    if (auto* i = std::get_if<int>(&want)) {
        EXPECT_EQ(s.kind_of(key), PrefStore::Kind::Int);
        EXPECT_EQ(s.get_int(key), *i);
    } else if (auto* f = std::get_if<float>(&want)) {
        EXPECT_EQ(s.kind_of(key), PrefStore::Kind::Float);
        EXPECT_EQ(s.get_float(key), *f);
    } else {
        EXPECT_EQ(s.kind_of(key), PrefStore::Kind::String);
        EXPECT_EQ(s.get_string(key), std::get<std::string>(want));
    }
}

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override { reset_process_statics(); }
    void TearDown() override { reset_process_statics(); }
    World world;
    PrefStore& prefs = world.system<PrefStore>();
};

TEST_F(FirstRun, FreshInstallHoldsExactlyTheTable) {
    struct Variant {
        const char* name;
        FirstRunDefaults defaults;
        int coins, rate_us;
    };
    const Variant variants[] = {
        {"start-up, release", FirstRunDefaults::start_up(10, false), 10, -1},
        {"start-up, development", FirstRunDefaults::start_up(999999, true), 999999, 1},
        {"main menu", FirstRunDefaults::main_menu(), 99999, 1},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        // A World per variant, because keys left by the previous variant would turn the next call
        // into a later run.
        World w;
        PrefStore& s = w.system<PrefStore>();
        // Zeroed so that the 0.5 expected below can come from nothing but the routine.
        GameManager1::sound_volume = GameManager1::music_volume = 0;
        set_player_prefs(s, v.defaults);
        for (const auto& [key, want] : first_run_table) expect_value(s, key, want);
        expect_value(s, "total_coins", v.coins);
        expect_value(s, "yes_no_rate_us", v.rate_us);
        // The table has 27 keys and the two parameters add coins and rate-us, so 29 in all. A key
        // added to the routine has to be added to the table too.
        EXPECT_EQ(s.size(), first_run_table.size() + 2) << "no other key is written";
        EXPECT_EQ(GameManager1::sound_volume, 0.5f);
        EXPECT_EQ(GameManager1::music_volume, 0.5f);
    }
}

TEST_F(FirstRun, LaterRunsOverwriteNothingButTheFirstWeapon) {
    // The first call uses other defaults than the second, so overwriting would show: coins would
    // turn from 1234 to 99999 and the rate-us value from -1 to 1.
    set_player_prefs(prefs, FirstRunDefaults::start_up(10, false));
    prefs.set_int("total_coins", 1234);
    prefs.set_float("sound_value", 0.1f);
    prefs.set_int("weapons_unlocked_1", 0);
    prefs.set_string("stars_value2", "1" + std::string(60, '0'));
    // Set by hand to match the changed key, since writing to the store does not go through the
    // routine that sets both.
    GameManager1::sound_volume = 0.1f;

    set_player_prefs(prefs, FirstRunDefaults::main_menu());
    EXPECT_EQ(prefs.get_int("total_coins"), 1234);
    EXPECT_EQ(prefs.get_float("sound_value"), 0.1f);
    EXPECT_EQ(GameManager1::sound_volume, 0.1f) << "the volume follows the key only when the key is written";
    EXPECT_EQ(prefs.get_string("stars_value2"), "1" + std::string(60, '0'));
    EXPECT_EQ(prefs.get_int("yes_no_rate_us"), -1);
    EXPECT_EQ(prefs.get_int("weapons_unlocked_1"), 1) << "rewritten on every run";
}

TEST_F(FirstRun, StartUpSceneUsesItsBuildsCoins) {
    GameObject& o = world.create_object("preloadingscene");
    world.begin_batch();
    auto& p = o.add_component<preloadingscene>();
    world.end_batch();
#ifdef FH_DEVELOPMENT_BUILD
    EXPECT_EQ(p.default_coins, 999999);
    EXPECT_TRUE(p.can_ignour_country);
#else
    EXPECT_EQ(p.default_coins, 10);
    EXPECT_FALSE(p.can_ignour_country);
#endif
    p.doNotIncreaseCoins = true;
    p.MakeTestingModeEnable();
    EXPECT_EQ(p.default_coins, 20);

    // Put back before the step, because the routine takes the field's value on the first frame;
    // left at 20, that would be the stored amount.
    p.default_coins = 10;
    world.step(1 / 60.f);  // its first frame runs the routine
    EXPECT_EQ(prefs.get_int("total_coins"), 10);
    EXPECT_EQ(prefs.get_int("weapons_unlocked_1"), 1);
}

}  // namespace
}  // namespace fh
