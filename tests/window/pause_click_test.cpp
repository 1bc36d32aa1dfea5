// A click on the pause button, and the desk's keys, through real SDL events posted to the
// window: the path a player's mouse and keyboard take, from the event queue through the window
// input to the UI button.
#include <gtest/gtest.h>

#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "window/play_in_window.h"

namespace fh {
namespace {

using PauseClick = PlayInWindow;

TEST_F(PauseClick, RealMouseEventsOnThePauseButtonPauseTheLevel) {
    // In play the window holds the pointer for looking; a free one clicks the screen.
    free_pointer();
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
