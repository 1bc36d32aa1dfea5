/*
 * Covers the state that levels share outside any one object: static counters and flags, mute
 * settings read from the store, and the game_data singleton. Statics survive from one World to the
 * next, so the fixture resets them before and after each test. The singleton tests look at how
 * Instance creates, finds or replaces its object, and at the static reference behind it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/array_start_pos.h"
#include "level/game_data.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"

namespace fh {
namespace {

class LevelState : public ::testing::Test {
protected:
    void SetUp() override { reset_process_statics(); }
    void TearDown() override { reset_process_statics(); }
    World world;
};

TEST_F(LevelState, StaticsStartAsANewProcessAndResetToIt) {
    EXPECT_EQ(GameManager::level_no, 0);
    EXPECT_EQ(GameManager::ChapterNum, 1);
    EXPECT_EQ(array_start_pos::EnemiesToKillInThisLevel, 1);
    EXPECT_EQ(array_start_pos::EnmeisToKilledIdle, 1);
    EXPECT_FALSE(array_start_pos::CupulsoryToKill);
    EXPECT_EQ(GameManager1::music_volume, 0.f);
    // Moved away from their starting values first, so the checks after the reset cannot pass by
    // accident.
    GameManager::level_no = 7;
    array_start_pos::CupulsoryToKill = true;
    GameManager1::make_weapon_selection = true;
    reset_process_statics();
    EXPECT_EQ(GameManager::level_no, 0);
    EXPECT_FALSE(array_start_pos::CupulsoryToKill);
    EXPECT_FALSE(GameManager1::make_weapon_selection);
}

TEST_F(LevelState, LevelManagerResetsThePerLevelCounters) {
    GameManager::soldier_killed = 5;
    GameManager::humvee_destroyed = 2;
    GameManager::waves_completed = true;
    GameObject& hud = world.create_object("HUD");
    hud.add_component<GameManager>();
    // The reset has two stages: adding the component clears the kills at once, while the destroyed
    // vehicles and the wave flag last until the first frame. A value set between the two survives
    // or not depending on which counter it is.
    EXPECT_EQ(GameManager::soldier_killed, 0) << "enabling resets the kills";
    EXPECT_EQ(GameManager::humvee_destroyed, 2);
    world.step(1 / 60.f);
    EXPECT_EQ(GameManager::humvee_destroyed, 0);
    EXPECT_FALSE(GameManager::waves_completed);
}

TEST_F(LevelState, MuteFlagsComeFromTheStore) {
    auto& prefs = world.system<PrefStore>();
    prefs.set_string("Music", "yes");
    prefs.set_string("Audio", "no");
    // The strings have to be stored first, because the flags are read as the component is added,
    // without a step.
    world.create_object("flags").add_component<GameManager1>();
    EXPECT_TRUE(GameManager1::isMusicMute);
    EXPECT_FALSE(GameManager1::isSoundMute);
}

TEST_F(LevelState, SingletonMadeOnFirstUseSurvivesLoadsAndIsReused) {
    game_data* first = game_data::Instance(world);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->game_object().name(), "game_data");
    EXPECT_TRUE(world.kept_on_load(first->game_object()));
    EXPECT_EQ(game_data::Instance(world), first);
    EXPECT_EQ(first->ist_clip_size, 1);
}

TEST_F(LevelState, SingletonFoundInTheSceneIsRenamed) {
    auto& placed = world.create_object("weapon data").add_component<game_data>();
    // An object already in the scene is adopted, not duplicated, and takes the singleton's name.
    EXPECT_EQ(game_data::Instance(world), &placed);
    EXPECT_EQ(placed.game_object().name(), "game_data");
}

TEST_F(LevelState, TwoSingletonsAreBothDestroyedAndANewOneIsMade) {
    auto& a = world.create_object("a").add_component<game_data>();
    auto& b = world.create_object("b").add_component<game_data>();
    // Ref turns false once its component is destroyed, so it can be tested after the step, when a
    // and b no longer refer to live objects.
    Ref<game_data> ra = &a, rb = &b;
    LogCapture log;
    game_data* made = game_data::Instance(world);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
        "You have more than one game_data in the scene. You only need 1, it's a singleton!"});
    // Compares addresses before the step, while both old components still exist and their memory
    // cannot have been reused.
    EXPECT_NE(made, &a);
    EXPECT_NE(made, &b);
    world.step(1 / 60.f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(game_data::Instance(world), made);
}

TEST_F(LevelState, SelectedWeaponLivesInTheStore) {
    auto& prefs = world.system<PrefStore>();
    game_data* data = game_data::Instance(world);
    // Has to come before the getter, because reading the weapon number writes the default 1 into
    // an empty store.
    EXPECT_FALSE(prefs.has_key("weapon_sel_1"));
    EXPECT_EQ(data->ist_weapon_no(), 1);
    EXPECT_EQ(prefs.get_int("weapon_sel_1"), 1) << "the first read stores 1";
    data->set_ist_weapon_no(3);
    EXPECT_EQ(prefs.get_int("weapon_sel_1"), 3);
    EXPECT_EQ(data->ist_weapon_no(), 3);
}

TEST_F(LevelState, SetInstanceTakesOnlyTheRightClass) {
    // A component of another class: the setter accepts the pointer but leaves mInstance empty.
    struct Other : Component {};
    auto& other = world.create_object("o").add_component<Other>();
    game_data::set_mInstance(&other);
    EXPECT_FALSE(game_data::mInstance);
    auto& mine = world.create_object("g").add_component<game_data>();
    // The other setter writes the same static reference, so mInstance shows its effect as well.
    game_data::set_Instance(&mine);
    EXPECT_EQ(game_data::mInstance.get(), &mine);
}

}  // namespace
}  // namespace fh
