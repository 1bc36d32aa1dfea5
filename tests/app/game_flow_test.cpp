// The whole game from a fresh profile, played through touches only by the flow pilot: the
// consent, the language, the main menu, the weapon, the chapter and the level, the level
// itself, its result with the stars it earned, and Next back to the menu's level selection,
// where the level's button shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/main_menu_1.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

bool shown(World& world, const std::string& path) {
    const GameObject* o = world.find(path);
    return o && o->active_in_hierarchy();
}

// How many of the three stars under `prefix` ("..._1" to "..._3") are lit (gold, not grey).
int lit_stars(World& world, const std::string& prefix) {
    int lit = 0;
    for (int k = 1; k <= 3; ++k)
        if (const GameObject* o = world.find(prefix + std::to_string(k)))
            lit += o->get_component<Image>()->color.r > 0.5f;
    return lit;
}

TEST(GameFlow, AFreshPlayerComesThroughEveryScreenToLevelOneAndBackToTheLevelsWithLevelTwoOpen) {
    reset_process_statics();
    const fs::path dir = fs::temp_directory_path() / ("fh_flow_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    RunnerOptions o;
    o.headless = true;
    o.quiet = true;
    o.autoplay = true;
    o.levels = 1;
    o.seed = 2;
    o.profile_dir = (dir / "profile").string();
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.start());
    World& world = runner.world();

    // The screens in the order the player first sees them.
    const std::vector<std::string> expected = {
        "/Canvas/consent_dialog", "/Canvas/loading_panel", "/Canvas/languages_panel", "/Canvas/main_menu_panel",
        "/Canvas/Weapon_Selection", "/Canvas/mission_selection_panel", "/Canvas/level_selection_panel", "level", "result"};
    std::vector<std::string> seen;
    auto note = [&](const std::string& screen) {
        if (std::find(seen.begin(), seen.end(), screen) == seen.end()) seen.push_back(screen);
    };
    bool back_at_levels = false;
    // The stars lit on the success panel, and the figures named beside them.
    int stars_won = -1;
    std::string accuracy;
    for (int frame = 0; frame < 60 * 120 && !back_at_levels; ++frame) {
        runner.frame();
        const std::string& scene = world.system<SceneManager>().active_scene();
        if (scene == "1") {
            note("level");
            if (runner.results() > 0) note("result");
            if (stars_won < 0 && shown(world, "/HUD/level_success_panel")) {
                stars_won = lit_stars(world, "/HUD/level_success_panel/star_");
                accuracy = world.find("/HUD/level_success_panel/game_end_accuracy")->get_component<Text>()->text;
                EXPECT_EQ(world.find("/HUD/level_success_panel/kills_caption")->get_component<Text>()->text, "Kills");
            }
            continue;
        }
        for (const std::string& panel : expected)
            if (panel[0] == '/' && shown(world, panel)) note(panel);
        back_at_levels = runner.results() > 0 && scene == "main_menu" && shown(world, "/Canvas/level_selection_panel");
    }
    ASSERT_TRUE(back_at_levels) << "Next after the win comes back to the level selection";
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(runner.wins(), 1);
    EXPECT_TRUE(main_menu_1::IsCameDirect);
    EXPECT_FALSE(shown(world, "/Canvas/main_menu_panel")) << "straight onto the levels, not the main menu";
    const std::string grid = "/Canvas/level_selection_panel/grid/";
    EXPECT_TRUE(shown(world, grid + "level_1/unlocked"));
    EXPECT_TRUE(shown(world, grid + "level_2/unlocked")) << "level 2 is open now";
    EXPECT_TRUE(shown(world, grid + "level_3/locked"));
    const PrefStore& prefs = world.system<PrefStore>();
    EXPECT_EQ(prefs.get_int("PlayerConsent"), 1);
    EXPECT_EQ(prefs.get_int("levels_unlocked"), 2);

    // The win's stars, lit on its result, on its level's button and in the main menu's count.
    ASSERT_GE(stars_won, 1) << "a win earns at least one star";
    EXPECT_LE(stars_won, 3);
    EXPECT_NE(accuracy.find('%'), std::string::npos) << accuracy;
    EXPECT_EQ(lit_stars(world, grid + "level_1/unlocked/star_"), stars_won);
    EXPECT_EQ(lit_stars(world, grid + "level_2/unlocked/star_"), 0) << "level 2 is not played yet";
    ASSERT_TRUE(tap_element(world, "/Canvas/level_selection_panel/back_button", 1));
    for (int i = 0; i < 3; ++i) runner.frame();
    ASSERT_TRUE(tap_element(world, "/Canvas/mission_selection_panel/back_button", 1));
    for (int i = 0; i < 3; ++i) runner.frame();
    ASSERT_TRUE(shown(world, "/Canvas/main_menu_panel"));
    EXPECT_EQ(world.find("/Canvas/main_menu_panel/stars_display/value")->get_component<Text>()->text,
              std::to_string(stars_won));
    reset_process_statics();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fh

namespace fh {
namespace {

class Campaign : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_campaign_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        options.headless = true;
        options.quiet = true;
        options.seed = 2;
        options.profile_dir = (dir / "profile").string();
    }
    void TearDown() override {
        reset_process_statics();
        fs::remove_all(dir);
    }
    // Runs the program's loop to its end; its exit code and what it printed.
    std::pair<int, std::string> run() {
        ::testing::internal::CaptureStdout();
        int code = 0;
        {
            HeadlessRunner runner(options);
            code = runner.run();
        }
        return {code, ::testing::internal::GetCapturedStdout()};
    }
    int saved(const char* key) {
        World reader;
        return reader.add_system<PrefStore>(dir / "profile" / "prefs.db").get_int(key);
    }

    fs::path dir;
    RunnerOptions options;
};

TEST_F(Campaign, EndsAfterTheLevelsAskedForAndSaysHowItWent) {
    options.autoplay = true;
    // A seed with which the pilot wins both levels, ads and promotion drawing from it too.
    options.seed = 1;
    options.levels = 2;
    const auto [code, out] = run();
    EXPECT_EQ(code, 0);
    const std::string expected = "campaign levels=2 won=2 levels_unlocked=" + std::to_string(saved("levels_unlocked")) +
                                 " total_coins=" + std::to_string(saved("total_coins")) + "\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(saved("levels_unlocked"), 3);
}

TEST_F(Campaign, ALevelWithoutALayoutIsAnErrorNotAnotherLevel) {
    // The level after the last one with a layout (past the last chapter once all have one).
    options.level = 85;
    while (options.level > 1 &&
           !fs::exists(Assets::default_root() / "templates" / "levels" / ("level_" + std::to_string(options.level - 1) + ".json")))
        --options.level;
    options.frames = 120;
    const auto [code, out] = run();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace fh
