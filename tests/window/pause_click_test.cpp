// A click on the pause button, and the desk's keys, through real SDL events posted to the
// window: the path a player's mouse and keyboard take, from the event queue through the window
// input to the UI button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/window.h"
#include "engine/render/window_input.h"
#include "level/in_game_gui.h"
#include "level/process_statics.h"
#include "window/level_in_window.h"

namespace fh {
namespace {

void post_mouse(Uint32 type, vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
    }
    SDL_PushEvent(&e);
}

void post_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Level 1 started in a real window, in play, fed by the window's own event queue.
class PauseClick : public ::testing::Test {
protected:
    void SetUp() override {
        window = open_test_window();
        if (!window) GTEST_SKIP() << "no window could be opened";
        reset_process_statics();
        dir = std::filesystem::temp_directory_path() /
              ("fh_pause_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        RunnerOptions o = level_one_in(dir);
        o.autostart = true;
        runner = std::make_unique<HeadlessRunner>(o);
        ASSERT_TRUE(start_in_window(*runner, *window));
        input = std::make_unique<WindowInput>(runner->world());
        input->controls().pause_on_focus_loss = false;  // only the player's own input may pause it
        // The level comes up through the menu's loading panel.
        for (int i = 0; i < 120 && !world().find_with_tag("ingamegui"); ++i) frames(1);
        ASSERT_TRUE(world().find_with_tag("ingamegui"));
        hud = world().find_with_tag("ingamegui")->get_component<InGameGUI>();
        frames(10);
        ASSERT_EQ(hud->Mode, 0) << "playing";
    }
    void TearDown() override {
        input.reset();
        runner.reset();
        reset_process_statics();
        std::filesystem::remove_all(dir);
    }

    World& world() { return runner->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->pump(*input);
            runner->frame();
        }
    }
    void press(SDL_Keycode key) {
        post_key(key, true);
        frames(2);
        post_key(key, false);
        frames(2);
    }

    std::unique_ptr<Window> window;
    std::filesystem::path dir;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<WindowInput> input;
    InGameGUI* hud = nullptr;
};

TEST_F(PauseClick, RealMouseEventsOnThePauseButtonPauseTheLevel) {
    // Engine pixels count from the bottom left; the window's points from the top left.
    const auto centre = screen_centre(world(), "/HUD/ingame_penel/pause_button");
    ASSERT_TRUE(centre);
    const float ratio = window->pixel_ratio();
    const vec2 at(centre->x / ratio, (window->drawable_height() - centre->y) / ratio);
    post_mouse(SDL_MOUSEMOTION, at);
    post_mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(2);
    post_mouse(SDL_MOUSEBUTTONUP, at);
    frames(3);
    EXPECT_EQ(hud->Mode, 1);
    EXPECT_EQ(world().time().scale, 0.f);
    EXPECT_TRUE(world().find("/HUD/pause_panel")->active_self());
}

// Z raises the scope, and Escape pauses under it and resumes from the pause panel.
TEST_F(PauseClick, RealKeysRaiseTheScopeAndPauseAndResumeUnderIt) {
    press(SDLK_z);
    ASSERT_TRUE(world().find("/HUD/zoom_panel")->active_self()) << "the scope is up";
    press(SDLK_ESCAPE);
    EXPECT_EQ(hud->Mode, 1);
    EXPECT_EQ(world().time().scale, 0.f);
    press(SDLK_ESCAPE);
    EXPECT_EQ(hud->Mode, 0);
    EXPECT_EQ(world().time().scale, 1.f);
}

}  // namespace
}  // namespace fh
