// The start panel says what the level asks for before the player taps START, and the HUD
// shows a rocket count only where there are rockets to fire.
#include <gtest/gtest.h>

#include "app/ui_fingers.h"
#include "engine/ui/text.h"
#include "level_run.h"

namespace fh::level_run {
namespace {

struct Shown {
    std::string goal;
    bool rocket_count = false;
    std::string clock_at_start;  // the HUD's clock just after START
};

// "m:ss" as seconds; -1 when it is not a time.
int seconds_of(const std::string& clock) {
    const auto colon = clock.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= clock.size()) return -1;
    return std::stoi(clock.substr(0, colon)) * 60 + std::stoi(clock.substr(colon + 1));
}

struct StartPanel : Level {
    Shown start_of_level(int level) {
        Shown shown;
        RunnerOptions o = options_for(level);
        HeadlessRunner runner(o);
        EXPECT_TRUE(runner.start());
        World& w = runner.world();
        for (int i = 0; i < 300 && !w.find("/HUD/start_panel/start_button"); ++i) runner.frame();
        runner.frame();
        const GameObject* goal = w.find("/HUD/start_panel/goal_text");
        if (goal && goal->active_in_hierarchy()) shown.goal = goal->get_component<Text>()->text;
        const GameObject* count = w.find("/HUD/ingame_penel/rocket_count");
        shown.rocket_count = count && count->active_self();
        EXPECT_TRUE(tap_element(w, "/HUD/start_panel/start_button", 1));
        for (int i = 0; i < 3; ++i) runner.frame();
        if (const GameObject* clock = w.find("/HUD/ingame_penel/time_to_over_text")) shown.clock_at_start = clock->get_component<Text>()->text;
        return shown;
    }
};

TEST_F(StartPanel, StatesTheGoalAndTheTimeAndShowsRocketsOnlyWhereThereAreSome) {
    tutorial_done();
    struct Case {
        int level;
        bool waves, rockets;
    };
    // Creatures only; soldiers on foot (nothing for a rocket); soldiers with vehicles.
    for (const Case c : {Case{1, false, false}, Case{22, true, false}, Case{27, true, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Shown s = start_of_level(c.level);
        EXPECT_EQ(s.goal.find("Waves of soldiers: ") != std::string::npos, c.waves) << s.goal;
        EXPECT_EQ(s.goal.find("Charging creatures to stop: ") != std::string::npos, !c.waves) << s.goal;
        EXPECT_EQ(s.rocket_count, c.rockets);
        // The time stated is the clock the level starts with.
        ASSERT_NE(s.goal.find("Time: "), std::string::npos) << s.goal;
        EXPECT_EQ(seconds_of(s.goal.substr(s.goal.find("Time: ") + 6)), seconds_of(s.clock_at_start)) << s.goal;
        reset_process_statics();
    }
}

}  // namespace
}  // namespace fh::level_run
