/*
 * Builds small hunt levels from a LevelSetup and checks what the level starter leaves behind:
 * creatures on their spots, the time limit, the environment, the kill goals and the player's post.
 * After a build, time stands still until start_the_game is called, and the chase and the clock run
 * from there. Much of the outcome sits in statics of GameManager and array_start_pos, so a test
 * sets level_no or ChapterNum before it creates the starter that reads them.
 */
#include "creatures/hunt_scene.h"

namespace fh::hunt_test {
namespace {

using LevelBuilder = HuntScene;

TEST_F(LevelBuilder, SpawnsOneCreaturePerValidElementAtTheNextFreePosition) {
    LogCapture log;
    LevelSetup setup;
    // With three templates the valid indices are 0 to 2, so element 5 is logged and skipped. It
    // uses up no position either: element 1 is the second creature and stands at spawns[1], not
    // spawns[2].
    setup.elements = {0, 5, 1};
    setup.templates = 3;
    setup.second_per_bird = 20;
    build_level(setup);

    EXPECT_TRUE(log.contains("see your input regarding generation of the enemies"));
    const std::vector<GameObject*> spawned = birds();
    ASSERT_EQ(spawned.size(), 2u);
    for (int i : {0, 1}) {
        // Height is the nav mesh's; the spot on the ground is the layout's.
        EXPECT_NEAR(spawned[i]->transform().position().x, setup.spawns[i].x, 1e-4f);
        EXPECT_NEAR(spawned[i]->transform().position().z, setup.spawns[i].z, 1e-4f);
    }
    EXPECT_EQ(spawned[0]->get_component<enemy_properties>()->my_id, 0);
    // Three elements at 20 seconds each give 60, although two creatures were spawned.
    EXPECT_EQ(GameManager::Time_to_over, 60) << "every element counts, spawned or not";
    ASSERT_NE(last("level_built"), nullptr);
    EXPECT_EQ(std::get<std::int64_t>(last("level_built")->fields.at("elements")), 3);
    EXPECT_EQ(movement(spawned[0]).pickingPoint.get(), world.find("/layout(Clone)/picking"));
    EXPECT_EQ(player->transform().position(), vec3(0, 1.6f, 0)) << "the player stands at the layout's post";
}

TEST_F(LevelBuilder, LevelNumberOutsideTheLayoutsPlaysLevelOne) {
    // With three layouts, 9 and -3 both fall back to level 1 with a log line, while 0 falls back
    // silently.
    const std::pair<int, bool> cases[] = {{0, false}, {9, true}, {-3, true}};
    for (auto [asked, logged] : cases) {
        SCOPED_TRACE(asked);
        LogCapture log;
        GameManager::level_no = asked;
        world.begin_batch();
        GameObject& o = world.create_object("starter");
        auto& s = o.add_component<game_starter>();
        s.env_array.resize(3);
        world.end_batch();
        EXPECT_EQ(GameManager::level_no, 1);
        EXPECT_EQ(s.level_no, 1);
        EXPECT_EQ(log.contains("level number is greater than what we have made"), logged);
    }
}

TEST_F(LevelBuilder, ShowsTheChaptersEnvironment) {
    // The chapter number is used directly as the index into env_to_open, so entry 0 stays hidden
    // in these cases. Chapter 7 is past the last entry and shows entry 4.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 4}};
    for (auto [chapter, shown] : cases) {
        GameManager::ChapterNum = chapter;
        world.begin_batch();
        auto& s = world.create_object("starter").add_component<game_starter>();
        s.play_it_is = true;
        std::vector<GameObject*> envs;
        for (int i = 0; i < 5; ++i) {
            envs.push_back(&world.create_object("env" + std::to_string(i)));
            s.env_to_open.push_back(envs.back());
        }
        world.end_batch();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(envs[i]->active_self(), i == shown) << "chapter " << chapter << " env " << i;
    }
}

TEST_F(LevelBuilder, TimeIsFrozenUntilStartAndStartingTwiceSendsOneChaser) {
    LevelSetup setup;
    setup.elements = {0, 0};
    setup.hit_points = {1, 1};
    build_level(setup);
    EXPECT_EQ(world.time().scale, 0);
    EXPECT_EQ(gui->Mode, -1);

    starter->start_the_game();
    starter->start_the_game();
    EXPECT_EQ(world.time().scale, 1);
    EXPECT_EQ(gui->Mode, 0);
    EXPECT_EQ(count("play_started"), 1);
    // The clock ticks at 0, 1 and 2 seconds, which gives the three events counted below; a second
    // clock from the repeated start would double them.
    run(2.5f);
    EXPECT_EQ(count("chase_start"), 1);
    int chasing = 0;
    for (GameObject* b : birds()) chasing += movement(b).GoingToPick;
    EXPECT_EQ(chasing, 1);
    EXPECT_EQ(count("clock"), 3) << "one clock, ticking once a second";
}

TEST_F(LevelBuilder, CompulsoryFirstKillHoldsTheChaseUntilTheFirstShot) {
    LevelSetup setup;
    setup.compulsory = true;
    setup.running_to_kill = 2;
    build_level(setup);
    EXPECT_TRUE(array_start_pos::CupulsoryToKill);
    EXPECT_EQ(array_start_pos::EnmeisToKilledIdle, 3);
    EXPECT_EQ(gui->TotalEnemesToKill, 4);

    starter->start_the_game();
    // Longer than the 2.1 seconds that are enough further down, so the missing chaser shows that
    // the chase is held and not just late.
    run(4);
    EXPECT_EQ(chaser(), nullptr);
    // Called directly in place of a shot; the chaser still needs its delay after this call.
    starter->SpawnChasingEnemies();
    run(2.1f);
    EXPECT_NE(chaser(), nullptr);
}

TEST_F(LevelBuilder, FleeOrderReachesEveryListedCreature) {
    LevelSetup setup;
    setup.elements = {0, 0, 0};
    build_level(setup);
    // Created after the build, so the line it finds comes from the flee order.
    LogCapture log;
    starter->MakAllLionsGoBack();
    EXPECT_TRUE(log.contains("GoingBackPlease"));
    for (GameObject* b : birds()) EXPECT_TRUE(movement(b).MakeGoBack);
}

}  // namespace
}  // namespace fh::hunt_test
