// The scope raised in the packaged level, then the controls a player reaches for under it,
// through touches on the HUD's buttons and through the desk's keys.
#include <gtest/gtest.h>

#include "app/level_run.h"
#include "app/play_controls.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/ui/desktop_controls.h"
#include "engine/ui/slider.h"
#include "level/in_game_gui.h"
#include "weapon/gun.h"

namespace fh::play_test {
namespace {

// Raises the scope in a running level, works one more control and checks which of four outcomes
// follows. Each ScopeCase is plain data: press() turns its steps into touches, keys or a loss of
// focus, and the test's switch picks the checks by outcome. Two further tests compare the cameras'
// culling masks with the layers of the gun's meshes, and play timed scripts through the runner,
// looking for shots in the trace.
constexpr const char* hud_panel = "/HUD/ingame_penel";
constexpr const char* zoom_panel = "/HUD/zoom_panel";

// For Tap, Hold and SlideUp, what is joined to hud_panel, except for resume_button, which lies on
// another panel. FocusLoss ignores it.
struct Press {
    enum Kind { Tap, Hold, Key, FocusLoss, SlideUp } kind;
    std::string what;  // a HUD button's name, or a key
};
enum class Outcome { Fires, Lowers, Zooms, PausesAndResumes };

struct ScopeCase {
    const char* name;
    Press raise;
    Press then;
    Outcome outcome;
    // Left out, this becomes a Tap with an empty name, which is no real button, so each
    // PausesAndResumes case has to give its own. The other outcomes never read it.
    Press resume{};  // for a pause: what brings play back
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ScopeCase's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }

// PlayedLevel is a plain Test, so the parameter comes in through WithParamInterface and the same
// fixture still serves the unparameterised test below.
class UnderTheScope : public PlayedLevel, public ::testing::WithParamInterface<ScopeCase> {
protected:
    // Every kind but Hold runs two frames at the end, so its effect can be checked on return. Hold
    // leaves the finger down and runs none, so the caller must let time pass.
    void press(const Press& p) {
        const std::string path = std::string(hud_panel) + "/" + p.what;
        Input& input = world().system<Input>();
        switch (p.kind) {
            case Press::Tap:
                if (p.what == "resume_button") tap("/HUD/pause_panel/resume_button");
                else tap(path);
                break;
            case Press::Hold: hold(path); break;
            case Press::Key:
                // As a script's `key` line and the window's keyboard feed it.
                input.key_down(Name(p.what));
                // Down and up are fed with no frame between them, so the game has to notice a
                // press shorter than a frame.
                input.key_up(Name(p.what));
                frames(2);
                break;
            case Press::FocusLoss:
                world().system<DesktopControls>().focus(false);
                frames(2);
                break;
            case Press::SlideUp: {
                const vec2 at = *screen_centre(world(), path);
                // Finger 30 keeps the drag apart from the held finger, 9, and from the taps, which
                // count up from 10. The frames between press, move and lift let the slider see
                // each as a separate step.
                input.touch_down(30, at);
                frames(1);
                input.touch_move(30, at + vec2(0, 100));
                frames(1);
                input.touch_up(30, at + vec2(0, 100));
                frames(2);
                break;
            }
        }
    }
    InGameGUI& hud() { return *world().find("/HUD")->get_component<InGameGUI>(); }
};

TEST_P(UnderTheScope, TheControlsStillWork) {
    const ScopeCase& c = GetParam();
    open_level(1);
    press_start();
    // Half a second is 30 frames at the fixture's 60 a second, against the 18 the rifle needs.
    seconds(0.5f);  // the rifle is ready 0.3 s into play
    press(c.raise);
    // An assertion and not an expectation: with the scope down, the checks below would say nothing
    // about controls used under it.
    ASSERT_TRUE(Gun::Zooming);
    ASSERT_TRUE(shown(zoom_panel));
    // Counted after the scope is up, so only a shot caused by the next press can raise the number.
    const std::size_t shots = all("shot").size();

    press(c.then);
    switch (c.outcome) {
        case Outcome::Fires:
            // A held button has had no frame yet when press() returns; these 30 give the gun time
            // to fire.
            seconds(0.5f);
            EXPECT_GT(all("shot").size(), shots) << "a shot through the scope";
            EXPECT_TRUE(Gun::Zooming);
            break;
        case Outcome::Lowers:
            EXPECT_FALSE(Gun::Zooming);
            EXPECT_FALSE(shown(zoom_panel));
            break;
        case Outcome::Zooms:
            EXPECT_GT(world().find(std::string(hud_panel) + "/zoom_slider")->get_component<Slider>()->value(), 0.1f);
            EXPECT_TRUE(Gun::Zooming);
            break;
        case Outcome::PausesAndResumes:
            EXPECT_EQ(hud().Mode, 1);
            EXPECT_EQ(world().time().scale, 0.f);
            ASSERT_TRUE(shown("/HUD/pause_panel"));
            // The runner goes on stepping frames while the time scale is 0, which is how the touch
            // or key that ends the pause gets through.
            press(c.resume);
            EXPECT_EQ(hud().Mode, 0) << "play goes on";
            EXPECT_EQ(world().time().scale, 1.f);
            EXPECT_FALSE(shown("/HUD/pause_panel"));
            EXPECT_TRUE(shown(hud_panel));
            break;
    }
}

// The last argument names each test after its case, so names must be unique and made of letters
// and digits. A filter can then pick a single case, such as
// Scope/UnderTheScope.TheControlsStillWork/FireHeld.
INSTANTIATE_TEST_SUITE_P(
    Scope, UnderTheScope,
    ::testing::Values(
        ScopeCase{"FireHeld", {Press::Tap, "zoom_button"}, {Press::Hold, "fire_button"}, Outcome::Fires},
        ScopeCase{"SpaceKey", {Press::Key, "z"}, {Press::Key, "space"}, Outcome::Fires},
        ScopeCase{"ScopeTappedAgain", {Press::Tap, "zoom_button"}, {Press::Tap, "zoom_button"}, Outcome::Lowers},
        ScopeCase{"ZKeyAgain", {Press::Key, "z"}, {Press::Key, "z"}, Outcome::Lowers},
        ScopeCase{"SliderDragged", {Press::Tap, "zoom_button"}, {Press::SlideUp, "zoom_slider"}, Outcome::Zooms},
        ScopeCase{"PauseButton", {Press::Tap, "zoom_button"}, {Press::Tap, "pause_button"}, Outcome::PausesAndResumes,
                  {Press::Tap, "resume_button"}},
        ScopeCase{"EscapeKeyTwice", {Press::Tap, "zoom_button"}, {Press::Key, "escape"}, Outcome::PausesAndResumes,
                  {Press::Key, "escape"}},
        ScopeCase{"PKeyThenResume", {Press::Key, "z"}, {Press::Key, "p"}, Outcome::PausesAndResumes,
                  {Press::Tap, "resume_button"}},
        ScopeCase{"FocusLostThenResume", {Press::Tap, "zoom_button"}, {Press::FocusLoss, ""}, Outcome::PausesAndResumes,
                  {Press::Tap, "resume_button"}}),
    [](const ::testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.name); });

// Knocked down after a lost level, the view is the die camera's: no part of the rifle may be
// seen there, nor by the main camera (the weapon view alone draws it, and goes with the scope).
TEST_F(PlayedLevel, OnlyTheWeaponViewDrawsTheGun) {
    open_level(1);
    auto camera = [&](const char* path) { return world().find(path)->get_component<Camera>(); };
    const Camera* weapon_view = camera("/Player/aim/weapon_view");
    const Camera* others[] = {camera("/Player/aim/main_camera"), camera("/Player/aim/main_camera/die_camera")};
    int parts = 0;
    for (GameObject* gun : world().find_all_with_tag("gun")) {
        std::vector<MeshRenderer*> meshes;
        gun->get_components_in_children(meshes, true);
        for (MeshRenderer* part : meshes) {
            // A culling mask has one bit per layer: a part on layer 3 gives 1 << 3 = 8, and a
            // camera draws it only if that bit is set in its mask.
            const int bit = 1 << part->game_object().layer();
            ++parts;
            EXPECT_TRUE(weapon_view->culling_mask & bit) << part->game_object().path();
            for (const Camera* c : others) EXPECT_FALSE(c->culling_mask & bit) << part->game_object().path();
        }
    }
    // Had the tag or the mesh search found nothing, the loops would have checked nothing and the
    // test would pass; this makes that a failure.
    EXPECT_GT(parts, 0);
}

}  // namespace
}  // namespace fh::play_test

namespace fh::level_run {
namespace {

// The script a player's report gave: START, SCOPE, then FIRE held. The same through the keys.
TEST_F(Level, AScriptThatRaisesTheScopeFiresThroughIt) {
    tutorial_done();
    for (const char* lines : {"1.0 tap /HUD/start_panel/start_button\n2.0 tap /HUD/ingame_penel/zoom_button\n"
                              "3.0 hold /HUD/ingame_penel/fire_button\n",
                              "1.0 tap /HUD/start_panel/start_button\n2.0 key z\n3.0 key space\n"}) {
        RunnerOptions o = options_for(1);
        // 240 frames are four seconds, one more than the scripts' last line at 3.0, which leaves
        // time for the shot to reach the trace.
        o.frames = 60 * 4;
        o.script = script(lines);
        EXPECT_FALSE(events(play(o), "shot").empty()) << lines;
    }
}

}  // namespace
}  // namespace fh::level_run
