// The desk rows of the settings panel as a player uses them: they show what is saved, a
// finger on a sensitivity slider or a toggle saves the new choice at once, and the choice is
// shown again the next time the panel opens.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/services/desktop_settings.h"
#include "engine/ui/rect_transform.h"
#include "menu_scene.h"

namespace fh::menu_test {
namespace {

using DeskPanel = MenuScene;
const std::string panel = "/Canvas/setting_menu_panel";

TEST_F(DeskPanel, ShowsTheSavedChoicesAndSavesEachChangeAtOnce) {
    prefs().set_float("scope_sen_value", 0.3f);
    prefs().set_int("captions", 1);
    load();
    tap("/Canvas/main_menu_panel/settings_button");
    EXPECT_EQ(text_of(panel + "/look_label"), "50%");
    EXPECT_EQ(text_of(panel + "/scope_label"), "30%");
    EXPECT_EQ(text_of(panel + "/invert_look_toggle/state"), "OFF");
    EXPECT_EQ(text_of(panel + "/pause_on_focus_loss_toggle/state"), "ON");
    EXPECT_EQ(text_of(panel + "/captions_toggle/state"), "ON");

    // A finger three quarters of the way along the look slider.
    const Rect r = world.find(panel + "/look_slider")->get_component<RectTransform>()->screen_rect();
    Input& input = world.system<Input>();
    input.touch_down(9, {r.x + r.width * 0.75f, r.y + r.height / 2});
    input.touch_up(9, {r.x + r.width * 0.75f, r.y + r.height / 2});
    step(2);
    EXPECT_NEAR(prefs().get_float("sen_value"), 0.75f, 0.01f);
    EXPECT_EQ(text_of(panel + "/look_label"), "75%");

    tap(panel + "/full_screen_toggle");
    tap(panel + "/captions_toggle");
    tap(panel + "/invert_look_toggle");
    EXPECT_EQ(prefs().get_int("full_screen"), 1);
    EXPECT_EQ(prefs().get_int("captions"), 0);
    EXPECT_EQ(prefs().get_int("invert_look"), 1);
    EXPECT_TRUE(world.system<DesktopSettings>().on(DesktopSetting::FullScreen));

    tap(panel + "/back_button");
    tap("/Canvas/main_menu_panel/settings_button");
    EXPECT_EQ(text_of(panel + "/full_screen_toggle/state"), "ON");
    EXPECT_EQ(text_of(panel + "/captions_toggle/state"), "OFF");
    EXPECT_EQ(text_of(panel + "/look_label"), "75%");
}

// The render scale steps down by a quarter at each press and comes round to full again; the
// window reads the saved value each frame.
TEST_F(DeskPanel, TheRenderScaleButtonStepsThroughFullThreeQuartersAndHalf) {
    load();
    tap("/Canvas/main_menu_panel/settings_button");
    const std::string state = panel + "/render_scale_button/state";
    EXPECT_EQ(text_of(state), "100%");
    for (const auto& [shown, saved] : {std::pair{"75%", 0.75f}, {"50%", 0.5f}, {"100%", 1.f}}) {
        tap(panel + "/render_scale_button");
        EXPECT_EQ(text_of(state), shown);
        EXPECT_FLOAT_EQ(prefs().get_float("render_scale"), saved);
        EXPECT_FLOAT_EQ(world.system<DesktopSettings>().value(DesktopSetting::RenderScale), saved);
    }
}

// The picture's quality goes from high to low and back; the window reads it each frame.
TEST_F(DeskPanel, TheQualityButtonSwitchesBetweenHighAndLow) {
    load();
    tap("/Canvas/main_menu_panel/settings_button");
    const std::string state = panel + "/quality_button/state";
    EXPECT_EQ(text_of(state), "HIGH");
    tap(panel + "/quality_button");
    EXPECT_EQ(text_of(state), "LOW");
    EXPECT_EQ(prefs().get_int("high_quality"), 0);
    EXPECT_FALSE(world.system<DesktopSettings>().on(DesktopSetting::HighQuality));
    tap(panel + "/quality_button");
    EXPECT_EQ(text_of(state), "HIGH");
    EXPECT_TRUE(world.system<DesktopSettings>().on(DesktopSetting::HighQuality));
}

// The frame rate steps through its caps and round again; the window's loop reads the cap.
TEST_F(DeskPanel, TheFrameRateStepsThroughItsCapsAndVsyncToggles) {
    load();
    tap("/Canvas/main_menu_panel/settings_button");
    const DesktopSettings& settings = world.system<DesktopSettings>();
    EXPECT_EQ(text_of(panel + "/frame_cap_button/state"), "DISPLAY");
    EXPECT_EQ(settings.frame_cap(), -1);
    const char* shown[] = {"30", "60", "120", "144", "UNLIMITED", "DISPLAY"};
    const int caps[] = {30, 60, 120, 144, 0, -1};
    for (int i = 0; i < 6; ++i) {
        tap(panel + "/frame_cap_button");
        EXPECT_EQ(text_of(panel + "/frame_cap_button/state"), shown[i]);
        EXPECT_EQ(settings.frame_cap(), caps[i]);
    }
    EXPECT_EQ(text_of(panel + "/vsync_toggle/state"), "ON");
    tap(panel + "/vsync_toggle");
    EXPECT_EQ(prefs().get_int("vsync"), 0);
    EXPECT_EQ(text_of(panel + "/vsync_toggle/state"), "OFF");
}

}  // namespace
}  // namespace fh::menu_test
