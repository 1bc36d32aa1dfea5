// The main menu's way out (the like-the-game question, asked once), its continue button and
// its share button, pressed as a player presses them.
#include <gtest/gtest.h>

#include "ads/share.h"
#include "engine/core/trace.h"
#include "engine/services/clipboard.h"
#include "engine/services/device.h"
#include "engine/services/link_opener.h"
#include "engine/services/settings.h"
#include "level/game_manager.h"
#include "menu_scene.h"

namespace fh::menu_test {
namespace {

using Menu = MenuScene;
const std::string leave = "/Canvas/rate_us_panel", question = "/Canvas/want_to_rate";

// Quitting is only a request noted by Device, so a test can read it and carry on.
bool quit(World& world) { return world.system<Device>().quit_requested(); }

// The pref yes_no_rate_us holds the state: -1 not asked yet, 1 for yes, 0 for no. At -1 the quit
// button opens the question instead of quitting; yes leads back to the leave panel, where the
// second press goes through.
TEST_F(Menu, TheFirstQuitAsksWhetherThePlayerLikesTheGameYesOffersTheRatingNoQuits) {
    const Settings& settings = world.add_system<Settings>(Assets::default_root() / "settings.json");
    // Not asked yet, as the start-up scene leaves it.
    prefs().set_int("yes_no_rate_us", -1);
    load();
    tap("/Canvas/main_menu_panel/exit_button");
    tap(leave + "/quit_button");
    EXPECT_TRUE(shown(question));
    EXPECT_FALSE(shown(leave));
    EXPECT_FALSE(quit(world));

    tap(question + "/yes_button");
    EXPECT_EQ(prefs().get_int("yes_no_rate_us"), 1);
    EXPECT_FALSE(shown(question));
    ASSERT_TRUE(shown(leave));
    tap(leave + "/rate_button");
    // The expected link is read from the same settings the world was given, so changing it there
    // does not break the test.
    EXPECT_EQ(world.system<LinkOpener>().last_opened(), settings.get_string("links.android_app_link"));
    // Opening the rating link does not leave the game; the panel still waits for its quit button.
    EXPECT_FALSE(quit(world));
    tap(leave + "/quit_button");
    EXPECT_TRUE(quit(world)) << "answered once, Quit quits";
    EXPECT_FALSE(shown(question));
}

TEST_F(Menu, NoToTheLikeQuestionRecordsTheAnswerAndQuits) {
    prefs().set_int("yes_no_rate_us", -1);
    load();
    tap("/Canvas/main_menu_panel/exit_button");
    // Staying leaves the pref at -1, which is why the next press of quit still asks.
    tap(leave + "/stay_button");
    EXPECT_TRUE(shown("/Canvas/main_menu_panel"));
    EXPECT_FALSE(shown(question)) << "staying asks nothing";
    tap("/Canvas/main_menu_panel/exit_button");
    tap(leave + "/quit_button");
    tap(question + "/no_button");
    EXPECT_EQ(prefs().get_int("yes_no_rate_us"), 0);
    EXPECT_FALSE(shown(question));
    // No quits straight away, without going back to the leave panel as yes does.
    EXPECT_TRUE(quit(world));
}

TEST_F(Menu, ContinueStartsTheNewestPlayableLevelInItsOwnChapter) {
    int built = 0, chapter = 0;
    // Registered once for all cases; level_built reports which level and chapter were really
    // built, independent of what the button shows.
    world.system<Trace>().listen([&](std::string_view event, std::initializer_list<TraceField> fields) {
        if (event != "level_built") return;
        built = static_cast<int>(std::get<std::int64_t>(*find_field(fields, "level")));
        chapter = static_cast<int>(std::get<std::int64_t>(*find_field(fields, "chapter")));
    });
    // Progress past the levels made so far (or past the last of the game) continues the
    // newest one there is.
    int newest_made = 84;
    while (!world.system<Assets>().exists("templates/levels/level_" + std::to_string(newest_made) + ".json")) --newest_made;
    struct Case {
        int unlocked, level;
    };
    // Levels 5 and 25 lie in different chapters. 85 is one past the last level, 84, and has to
    // fall back to the newest level that has a layout file.
    for (const Case& c : {Case{5, 5}, Case{25, 25}, Case{85, newest_made}}) {
        SCOPED_TRACE("levels_unlocked " + std::to_string(c.unlocked));
        // Always preset to 1, so that for level 25 the chapter 2 has to come from the continue
        // button.
        GameManager::ChapterNum = 1;
        prefs().set_int("levels_unlocked", c.unlocked);
        load();
        EXPECT_EQ(text_of("/Canvas/main_menu_panel/continue_button/level"), std::to_string(c.level));
        // Cleared just before the tap, so the wait below cannot end on a build from the previous
        // case.
        built = 0;
        tap("/Canvas/main_menu_panel/continue_button");
        EXPECT_FALSE(shown("/Canvas/main_menu_panel"));
        EXPECT_TRUE(shown("/Canvas/loading_panel"));
        // Waits for the loading to finish, for at most 120 frames; if nothing is built, built
        // stays 0 and the checks below fail.
        for (int f = 0; f < 120 && built == 0; ++f) step();
        EXPECT_EQ(world.system<SceneManager>().active_scene(), "1");
        EXPECT_EQ(built, c.level);
        // Chapters hold 21 levels, and the integer division rounds up: level 5 gives 25 / 21 = 1,
        // level 21 gives 41 / 21 = 1, and level 25 gives 45 / 21 = 2.
        EXPECT_EQ(chapter, (c.level + 20) / 21) << "the level's own chapter";
        EXPECT_EQ(GameManager::level_no, c.level);
    }
}

TEST_F(Menu, ShareCopiesTheShareTextAndSaysSoOnScreen) {
    world.add_system<Settings>(Assets::default_root() / "settings.json");
    load();
    // Makes sure the notice is hidden at first, so that seeing it later is the work of the button.
    ASSERT_FALSE(shown("/Canvas/share_notice"));
    tap("/Canvas/main_menu_panel/share_button");
    EXPECT_EQ(world.system<Clipboard>().text(), Share::share_text());
    EXPECT_NE(Share::share_text().find("https://"), std::string::npos) << "the text carries the store address";
    EXPECT_TRUE(shown("/Canvas/share_notice"));
    EXPECT_TRUE(shown("/Canvas/main_menu_panel")) << "the menu stays where it was";
}

}  // namespace
}  // namespace fh::menu_test
