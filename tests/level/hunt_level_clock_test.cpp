/*
 * Tests the level clock and the decision between win and loss on a hunt stage built by HuntScene.
 * The clock ticks once a second of game time, and running out of time or meeting the goals first
 * ends the level, with the result reported later. That gap is why the tests look at the ended
 * state and the probe's results separately. Goals, waves and remaining time are statics that a
 * test sets before running the scene.
 */
#include "creatures/hunt_scene.h"

namespace fh::hunt_test {
namespace {

class LevelClock : public HuntScene {
protected:
    void SetUp() override {
        HuntScene::SetUp();
        world.begin_batch();
        build_stage();
        world.end_batch();
        step_frames(1);
        // With no creature in the scene the level would count as cleared: hold the win check
        // back until a test lets the spawner's report through.
        GameManager::waves_completed = false;
    }
    // Keeps the order of the trace, so the result can be compared as a sequence of ticks.
    std::vector<std::string> clock_texts() const {
        std::vector<std::string> out;
        for (const TraceEvent& e : events)
            if (e.name == "clock") out.push_back(std::get<std::string>(e.fields.at("text")));
        return out;
    }
};

TEST_F(LevelClock, CountsDownToZeroAndLosesOnTheNextTick) {
    GameManager::Time_to_over = 3;
    manager->Start_time_counter();
    // The first tick comes at once, so 3, 2, 1 and 0 are shown at 0, 1, 2 and 3 s. The tick at 4 s
    // ends the level and the result follows at about 5 s.
    run(3.5f);
    EXPECT_EQ(clock_texts(), (std::vector<std::string>{"0:03", "0:02", "0:01", "0:00"}));
    EXPECT_EQ(clock_text->text, "0:00");
    EXPECT_TRUE(probe->results.empty());
    run(1.0f);
    EXPECT_TRUE(manager->is_game_ended()) << "the fifth tick ends the level";
    EXPECT_TRUE(probe->results.empty()) << "the result follows one second later";
    run(1.1f);
    EXPECT_EQ(probe->results, std::vector<bool>{false});
    EXPECT_EQ(clock_texts().size(), 4u) << "the clock stops once it has ended the level";
}

TEST_F(LevelClock, ShowsMinutesAndTwoDigitSeconds) {
    for (auto [seconds, shown] : {std::pair{125, "2:05"}, {365, "6:05"}, {600, "10:00"}, {59, "0:59"}}) {
        GameManager::Time_to_over = seconds;
        manager->Start_time_counter();
        // Read without a step in between, because starting the counter writes the text
        // immediately. 125 s is 2 * 60 + 5, hence 2:05.
        EXPECT_EQ(clock_text->text, shown);
    }
}

TEST_F(LevelClock, StandsStillWhileTimeIsFrozen) {
    GameManager::Time_to_over = 10;
    world.time().scale = 0;
    manager->Start_time_counter();
    run(3);
    // The immediate first tick still takes one second off, 10 to 9; the next one waits on game
    // time and never comes.
    EXPECT_EQ(GameManager::Time_to_over, 9);
}

TEST_F(LevelClock, WinIsDecidedWhenWavesAreDoneAndGoalsMet) {
    array_start_pos::EnemiesToKillInThisLevel = 0;
    array_start_pos::EnmeisToKilledIdle = 0;
    GameManager::waves_completed = true;
    step_frames(6);
    EXPECT_TRUE(manager->is_game_end);
    run(2.1f);
    EXPECT_TRUE(manager->is_game_ended());
    run(1.0f);
    EXPECT_EQ(probe->results, std::vector<bool>{true});
    ASSERT_NE(last("result"), nullptr);
    EXPECT_EQ(std::get<bool>(last("result")->fields.at("won")), true);
}

TEST_F(LevelClock, NoWinWhileWavesAreStillComing) {
    array_start_pos::EnemiesToKillInThisLevel = 0;
    array_start_pos::EnmeisToKilledIdle = 0;
    // Both goals are met, but waves_completed is still false from SetUp, and that alone holds the
    // win back.
    run(4);
    EXPECT_FALSE(manager->is_game_end);
    EXPECT_FALSE(manager->is_game_ended());
}

TEST_F(LevelClock, ClockRunningOutBeforeTheResultTurnsAWinIntoALoss) {
    array_start_pos::EnemiesToKillInThisLevel = 0;
    array_start_pos::EnmeisToKilledIdle = 0;
    GameManager::waves_completed = true;
    GameManager::Time_to_over = 1;
    manager->Start_time_counter();  // shows 0:1, 0:0, and ends at its third tick, 2 s from now
    run(4);
    EXPECT_EQ(probe->results, std::vector<bool>{false});
}

TEST_F(LevelClock, TwoLosingEventsGiveOneResult) {
    GameManager::Time_to_over = 0;
    manager->Start_time_counter();
    // Starting from 0, the second tick ends the level about 1 s in. The death message then falls
    // in the wait before the result and must not add a second one.
    run(1.0f);
    hud->send_message("player_dead");
    run(2);
    EXPECT_EQ(probe->results, std::vector<bool>{false});
    EXPECT_EQ(count("result"), 1);
}

}  // namespace
}  // namespace fh::hunt_test
