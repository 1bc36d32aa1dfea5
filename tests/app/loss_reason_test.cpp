// A lost level says why on its fail panel, in the player's language: the clock ran out, or a
// charger's attack got through.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level_run.h"

namespace fh::level_run {
namespace {

struct Lost {
    bool fail_panel = false;
    bool over_the_flash = false;  // drawn after the hurt flash a death leaves up
    std::string reason;
};

// Whether `a` comes after `b` among their parent's children (and so is drawn over it).
bool after(const GameObject& a, const GameObject& b) {
    const auto& kids = a.transform().parent()->children();
    const auto at = [&](const GameObject& o) { return std::find(kids.begin(), kids.end(), &o.transform()) - kids.begin(); };
    return at(a) > at(b);
}

struct LossReason : Level {
    // Level 1 played to its result; with `short_clock` the clock is cut to 3 s once play runs.
    Lost lose_level_1(const std::string& language, const std::string& pilot, bool short_clock) {
        RunnerOptions o = options_for(1);
        o.autostart = true;
        o.language = language;
        if (!pilot.empty()) {
            o.autoplay = true;
            o.pilot_skill = pilot;
        }
        Lost lost;
        HeadlessRunner runner(o);
        EXPECT_TRUE(runner.start());
        World& w = runner.world();
        bool cut = false;
        while (!runner.finished()) {
            runner.frame();
            if (short_clock && !cut && w.time().now > 1.5) {
                GameManager::Time_to_over = 3;
                cut = true;
            }
        }
        const GameObject* panel = w.find("/HUD/level_fail_panel");
        lost.fail_panel = panel && panel->active_in_hierarchy();
        if (const GameObject* flash = w.find("/HUD/damage_flash"); panel && flash) lost.over_the_flash = after(*panel, *flash);
        if (const GameObject* reason = w.find("/HUD/level_fail_panel/reason")) lost.reason = reason->get_component<Text>()->text;
        return lost;
    }
};

TEST_F(LossReason, TheFailPanelSaysWhyTheLevelWasLost) {
    tutorial_done();
    struct Case {
        const char* language;
        const char* pilot;  // "" for no one at the controls
        bool short_clock;
        const char* says;
    };
    for (const Case c : {Case{"en", "", true, "The time ran out."}, Case{"de", "", true, "Die Zeit ist abgelaufen."},
                         Case{"en", "idle", false, "A charging creature reached you."},
                         Case{"ru", "idle", false, "Атакующий зверь добрался до вас."}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.says);
        const Lost lost = lose_level_1(c.language, c.pilot, c.short_clock);
        EXPECT_TRUE(lost.fail_panel);
        EXPECT_TRUE(lost.over_the_flash) << "a death's red flash would hide the panel";
        EXPECT_EQ(lost.reason, c.says);
        reset_process_statics();
    }
}

}  // namespace
}  // namespace fh::level_run
