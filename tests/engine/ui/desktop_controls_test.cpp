/*
 * Checks that keys, the right mouse button and loss of focus work the on-screen buttons. The
 * fixture builds fire, zoom, pause and resume buttons in a UI world, with click counters on the
 * last three. A test feeds the input or calls focus(), steps frames so that it takes effect, then
 * looks at the counters or at whether fire is pressed. Resume starts hidden, so at first pause is
 * the one that Escape and P reach.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/desktop_controls.h"
#include "engine/ui/ui_fixture.h"

using namespace fh;

namespace {

struct DesktopControlsTest : test::UiFixture {
    DesktopControls& controls = world.system<DesktopControls>();
    Button& fire = button("fire_button", {1100, 50, 120, 120});
    Button& zoom = button("zoom_button", {950, 50, 100, 100});
    Button& pause = button("pause_button", {20, 620, 80, 80});
    Button& resume = button("resume_button", {600, 300, 80, 80});
    int zoom_clicks = 0, pause_clicks = 0, resume_clicks = 0;

    void SetUp() override {
        zoom.add_listener([this] { ++zoom_clicks; });
        pause.add_listener([this] { ++pause_clicks; });
        resume.add_listener([this] { ++resume_clicks; });
        resume.game_object().set_active(false);
        frame();
    }
    Button& button(const std::string& name, Rect r) { return *widget<Button>(name, r).get_component<Button>(); }
    void key(const char* name, bool down) { down ? input.key_down(Name(name)) : input.key_up(Name(name)); }
};

}  // namespace

TEST_F(DesktopControlsTest, FireKeysHoldTheFireButtonUntilBothAreUp) {
    key("space", true);
    frame();
    EXPECT_TRUE(fire.pressed());
    key("left_ctrl", true);
    // Left Ctrl goes down before space comes up, with no frame between, so no frame sees fire
    // without a key.
    key("space", false);
    frame();
    frame();
    EXPECT_TRUE(fire.pressed()) << "one fire key is still down";
    key("left_ctrl", false);
    frame();
    EXPECT_FALSE(fire.pressed());
}

// A full-screen picture that takes touches lies over every button, as the scope's mask once
// did: the keys work the buttons all the same.
TEST_F(DesktopControlsTest, KeysReachTheirButtonsUnderAPictureThatCoversThem) {
    widget("cover", {0, 0, 1280, 720});
    frame();
    // Pressed and released before a frame runs: a tap this short still has to count as a click.
    key("z", true);
    key("z", false);
    frame();
    input.mouse_down(1);
    input.mouse_up(1);
    key("escape", true);
    key("a", true);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(zoom_clicks, 2) << "Z and the right mouse button";
    EXPECT_EQ(pause_clicks, 1);
    key("space", true);
    frame();
    EXPECT_TRUE(fire.pressed());
}

TEST_F(DesktopControlsTest, EscapeOrPResumesWhileThePauseButtonIsAway) {
    // Swaps the buttons as a pause menu would, so Escape must now find resume; the unchanged pause
    // count shows that pause is not clicked too.
    pause.add_listener([this] {
        pause.game_object().set_active(false);
        resume.game_object().set_active(true);
    });
    key("p", true);
    key("p", false);
    frame();
    frame();
    EXPECT_EQ(pause_clicks, 1);
    key("escape", true);
    frame();
    EXPECT_EQ(resume_clicks, 1);
    EXPECT_EQ(pause_clicks, 1);
}

TEST_F(DesktopControlsTest, FocusLossLetsGoOfTheKeysAndPausesUnlessTurnedOff) {
    key("space", true);
    frame();
    ASSERT_TRUE(fire.pressed());
    // Space is still down as far as the input has been told, so only the loss of focus can let go
    // of fire.
    controls.focus(false);
    frame();
    EXPECT_EQ(pause_clicks, 1);
    EXPECT_FALSE(fire.pressed()) << "the space bar's release never came";

    controls.pause_on_focus_loss = false;
    controls.focus(false);
    frame();
    EXPECT_EQ(pause_clicks, 1);
}

TEST_F(DesktopControlsTest, HiddenOrDisabledButtonsAreLeftAlone) {
    pause.game_object().set_active(false);
    zoom.interactable = false;
    controls.focus(false);
    key("z", true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(pause_clicks, 0);
    EXPECT_EQ(zoom_clicks, 0);
    // An unknown name gives null, not an error.
    EXPECT_EQ(controls.find_button("nothing_here"), nullptr);

    // Shown but locked, as during the last shot's film: losing focus does not pause behind it.
    pause.game_object().set_active(true);
    pause.interactable = false;
    frame();
    controls.focus(false);
    frame();
    EXPECT_EQ(pause_clicks, 0);
}
