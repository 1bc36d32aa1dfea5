// A game controller in the real level: the stick turns the view, the triggers fire and raise
// the scope, Start pauses, and on the pause panel the d-pad walks the buttons and A presses one.
// The controller's events go in where the window hands them over.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/process_static.h"
#include "engine/core/screen.h"
#include "engine/services/pref_store.h"
#include "level/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/window_input.h"
#include "engine/ui/button.h"
#include "weapon/gun.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Runs level 1 without a window and plays the controller by calling the WindowInput handlers
// directly. Those calls only deliver events; seconds then advances the controls and the level
// together so that their effects can be seen.
class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        // The process id and test name give each test its own profile folder, so runs side by side
        // do not share saved progress.
        dir = fs::temp_directory_path() / ("fh_pad_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = 1;
        o.autostart = true;
        o.profile_dir = dir.string();
        runner = std::make_unique<HeadlessRunner>(o);
        ASSERT_TRUE(runner->start());
        input = std::make_unique<WindowInput>(runner->world());
        // The listener keeps a pointer to this fixture, which outlives the runner because TearDown
        // drops the runner first.
        runner->world().system<Trace>().listen([this](std::string_view ev, std::initializer_list<TraceField>) {
            if (ev == "shot") ++shots;
        });
        seconds(1);
    }
    void TearDown() override {
        // The input was built on the runner's world, so it has to go before the runner does.
        input.reset();
        runner.reset();
        fs::remove_all(dir);
        reset_process_statics();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
            // The controls update before the frame, so the level sees this step's input in the
            // same step.
            input->gamepad().update(1 / 60.f);
            runner->frame();
        }
    }
    World& world() { return runner->world(); }
    float yaw() { return world().find("/Player")->transform().euler_angles().y; }
    bool shown(const char* path) { return world().find(path)->active_in_hierarchy(); }

    fs::path dir;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<WindowInput> input;
    int shots = 0;
};

TEST_F(Gamepad, TheStickAimsAndTheTriggersFireAndRaiseTheScope) {
    const float before = yaw();
    // One event sets the stick and no more are sent while it is held; the turn goes on until the
    // zero below.
    input->on_gamepad_axis(GamepadAxis::RightX, 0.8f);
    seconds(0.5f);
    input->on_gamepad_axis(GamepadAxis::RightX, 0);
    seconds(0.3f);
    // The remainder brings the difference into -180 to 180, so a turn across north still counts:
    // from 359 to 4 is -355, which becomes 5.
    EXPECT_GT(std::remainder(yaw() - before, 360.f), 2.f);
    EXPECT_EQ(world().system<Input>().touch_count(), 0);  // the aiming finger lifted

    input->on_gamepad_axis(GamepadAxis::RightTrigger, 1);
    seconds(0.3f);
    input->on_gamepad_axis(GamepadAxis::RightTrigger, 0);
    // The longer wait after the release leaves time for the shot to be traced before it is
    // counted.
    seconds(1.5f);
    EXPECT_GE(shots, 1);

    input->on_gamepad_axis(GamepadAxis::LeftTrigger, 1);
    seconds(0.5f);
    EXPECT_TRUE(Gun::Zooming);
}

TEST_F(Gamepad, OnThePausePanelTheDpadWalksTheButtonsAndAPressesTheHighlightedOne) {
    input->on_gamepad_button(GamepadButton::Start, true);
    seconds(0.2f);
    ASSERT_TRUE(shown("/HUD/pause_panel"));

    input->on_gamepad_button(GamepadButton::DpadDown, true);  // first: the one nearest the middle
    // The highlight moves inside the event call itself, so no frames are run between these
    // presses. This check also guards the pointer used on the next line.
    ASSERT_TRUE(input->gamepad().focused());
    EXPECT_EQ(input->gamepad().focused()->game_object().name(), "resume_button");
    input->on_gamepad_button(GamepadButton::DpadDown, true);
    EXPECT_EQ(input->gamepad().focused()->game_object().name(), "restart_button");
    input->on_gamepad_button(GamepadButton::DpadUp, true);
    EXPECT_EQ(input->gamepad().focused()->game_object().name(), "resume_button");

    input->on_gamepad_button(GamepadButton::A, true);
    seconds(0.2f);
    EXPECT_FALSE(shown("/HUD/pause_panel"));
    // Hiding the panel is not enough: the clock must run at full speed again.
    EXPECT_EQ(world().time().scale, 1.f);
}

// On the level strip, wider than the screen, the d-pad walks the highlight to buttons beyond
// the edge: the strip slides each one into view, and A starts the level it shows.
TEST(GamepadOnTheLevelStrip, TheHighlightNeverLeavesTheScreenAndAPressesTheLevelItShows) {
    reset_process_statics();
    const fs::path dir = fs::temp_directory_path() / ("fh_pad_strip_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner scope destroys this world, and its preference store with it, before the runner
        // starts on the same profile folder.
        World w;
        w.add_system<PrefStore>(dir / "prefs.db").set_int("levels_unlocked", 84);
    }
    RunnerOptions o;
    o.headless = true;
    o.quiet = true;
    o.scene = "main_menu";
    // A frame limit of about a billion, so that the runner does not reach its end while the test
    // is still driving it.
    o.frames = 1 << 30;
    o.profile_dir = dir.string();
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.start());
    WindowInput input(runner.world());
    World& world = runner.world();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            input.gamepad().update(1 / 60.f);
            runner.frame();
        }
    };
    // Accepts a path that does not exist yet, since the loops below ask for controls before their
    // panels have appeared.
    auto shown = [&](const char* path) {
        const GameObject* o = world.find(path);
        return o && o->active_in_hierarchy();
    };
    frames(30);
    if (shown("/Canvas/languages_panel/page_1/lang_1")) {  // a first run asks for the language
        ASSERT_TRUE(tap_element(world, "/Canvas/languages_panel/page_1/lang_1", 1));
        frames(30);
    }
    for (const char* path : {"/Canvas/main_menu_panel/play_button", "/Canvas/Weapon_Selection/next_button",
                             "/Canvas/mission_selection_panel/chapter_1/unlocked"}) {
        // Waits up to 300 frames, five seconds of game time, for each panel's control. If it never
        // shows, the tap below fails and names the path.
        for (int i = 0; i < 300 && !shown(path); ++i) frames(1);
        ASSERT_TRUE(tap_element(world, path, 1)) << path;
        frames(30);
    }
    const float width = static_cast<float>(world.system<Screen>().width());
    // Rightwards along the top row, level 1, 3, 5 ... to 21 at the strip's far end.
    for (int step = 0; step < 8; ++step) {
        input.on_gamepad_button(GamepadButton::DpadRight, true);
        // Gives the strip its full number of reveal moves and four frames to spare before the
        // button's position is read.
        frames(GamepadControls::reveal_moves + 4);
        const Button* f = input.gamepad().focused();
        ASSERT_TRUE(f) << "step " << step;
        const auto at = screen_centre(f->game_object());
        ASSERT_TRUE(at);
        // Only the button's centre is tested, and only sideways, the direction in which the strip
        // slides.
        EXPECT_GT(at->x, 0.f) << f->game_object().path();
        EXPECT_LT(at->x, width) << f->game_object().path();
    }
    ASSERT_EQ(input.gamepad().focused()->game_object().path(), "/Canvas/level_selection_panel/grid/level_21/unlocked");
    input.on_gamepad_button(GamepadButton::A, true);
    frames(2);
    // The level number is a static that outlives the runner, which is why the statics are reset at
    // the end as well as at the start.
    EXPECT_EQ(GameManager::level_no, 21);
    fs::remove_all(dir);
    reset_process_statics();
}

}  // namespace
}  // namespace fh
