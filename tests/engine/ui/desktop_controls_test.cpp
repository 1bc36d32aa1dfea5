#include <gtest/gtest.h>

#include "engine/render/desktop_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"

using namespace fh;

namespace {

struct DesktopControlsTest : test::UiFixture {
    DesktopControls controls{world};
    Button& fire = button("fire_button", {1100, 50, 120, 120});
    Button& zoom = button("zoom_button", {950, 50, 100, 100});
    Button& pause = button("pause_button", {20, 620, 80, 80});
    int fire_clicks = 0, zoom_clicks = 0, pause_clicks = 0;

    void SetUp() override {
        fire.add_listener([this] { ++fire_clicks; });
        zoom.add_listener([this] { ++zoom_clicks; });
        pause.add_listener([this] { ++pause_clicks; });
        frame();
    }
    Button& button(const std::string& name, Rect r) { return *widget<Button>(name, r).get_component<Button>(); }
};

}  // namespace

TEST_F(DesktopControlsTest, FireKeysHoldTheFireButtonUntilBothAreUp) {
    EXPECT_TRUE(controls.key("space", true));
    frame();
    EXPECT_TRUE(fire.pressed());
    EXPECT_TRUE(controls.key("left_ctrl", true));
    controls.key("space", false);
    frame();
    frame();
    EXPECT_TRUE(fire.pressed()) << "one fire key is still down";
    controls.key("left_ctrl", false);
    frame();
    EXPECT_FALSE(fire.pressed());
    EXPECT_EQ(fire_clicks, 1);
}

TEST_F(DesktopControlsTest, ShortcutsTapTheirButtonsOnce) {
    EXPECT_TRUE(controls.key("z", true));
    controls.key("z", false);
    EXPECT_TRUE(controls.mouse_button(1, true));
    EXPECT_FALSE(controls.mouse_button(0, true)) << "the left button is the mouse's own touch";
    controls.key("escape", true);
    EXPECT_FALSE(controls.key("a", true));
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(zoom_clicks, 2);
    EXPECT_EQ(pause_clicks, 1);
    EXPECT_EQ(fire_clicks, 0);
}

TEST_F(DesktopControlsTest, FocusLossReleasesTheTriggerAndPausesUnlessTurnedOff) {
    controls.key("space", true);
    frame();
    ASSERT_TRUE(fire.pressed());
    controls.focus(false);
    EXPECT_EQ(pause_clicks, 1);
    frame();
    EXPECT_FALSE(fire.pressed());

    controls.pause_on_focus_loss = false;
    controls.focus(false);
    EXPECT_EQ(pause_clicks, 1);
}

TEST_F(DesktopControlsTest, HiddenOrDisabledButtonsAreLeftAlone) {
    pause.game_object().set_active(false);
    zoom.interactable = false;
    controls.focus(false);
    controls.key("z", true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(pause_clicks, 0);
    EXPECT_EQ(zoom_clicks, 0);
    EXPECT_EQ(controls.find_button("nothing_here"), nullptr);

    // Shown but locked, as during the last shot's film: losing focus does not pause behind it.
    pause.game_object().set_active(true);
    pause.interactable = false;
    frame();
    controls.focus(false);
    EXPECT_EQ(pause_clicks, 0);
}
