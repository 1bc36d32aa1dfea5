// Rebinding through real SDL events in a real window: the controls panel of the menu takes a
// new key, mouse button or controller button for an action, shows what clashes and goes back
// to the defaults; in play a rebound key works its action, the old one no longer does, and the
// HUD's hint names the new key.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/services/desk_bindings.h"
#include "engine/services/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "window/play_in_window.h"

namespace fh {
namespace {

constexpr const char* panel = "/Canvas/controls_panel";

class ControlsPanelInWindow : public InWindow {
protected:
    void SetUp() override {
        RunnerOptions o;
        o.scene = "main_menu";
        o.quiet = true;
        if (!start(o, "fh_controls_")) GTEST_SKIP() << "no window could be opened";
        hold_pointer = false;  // the menu's pointer is free
        frames(5);
        click("/Canvas/languages_panel/page_1/lang_1");  // the first visit asks for a language
        click("/Canvas/main_menu_panel/settings_button");
        click("/Canvas/setting_menu_panel/controls_button");
        ASSERT_TRUE(world().find(panel)->active_in_hierarchy());
    }

    // A click of the left (or another) mouse button on the element, in the window's points.
    void click(const std::string& path, Uint8 button = SDL_BUTTON_LEFT) {
        const auto centre = screen_centre(world(), path);
        ASSERT_TRUE(centre) << path << " is not on screen";
        const float ratio = window->pixel_ratio();
        const vec2 at(centre->x / ratio, (window->drawable_height() - centre->y) / ratio);
        post_mouse(SDL_MOUSEMOTION, at);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            post_mouse(type, at, button);
            frames(2);
        }
    }
    std::string cell_text(const std::string& row, const std::string& kind) {
        return world().find(std::string(panel) + "/" + row + "_row/" + kind + "/label")->get_component<Text>()->text;
    }
    Color cell_colour(const std::string& row, const std::string& kind) {
        return world().find(std::string(panel) + "/" + row + "_row/" + kind)->get_component<Image>()->color;
    }
    std::string notice() { return world().find(std::string(panel) + "/notice")->get_component<Text>()->text; }
};

TEST_F(ControlsPanelInWindow, ACellTakesTheNextInputOfItsKindShowsClashesAndResets) {
    EXPECT_EQ(cell_text("fire", "keys"), "SPACE, LEFT CTRL") << "the defaults, as a player reads them";
    EXPECT_EQ(cell_text("fire", "mouse"), "LEFT BUTTON");
    EXPECT_EQ(cell_text("fire", "pad"), "RT");
    const Color plain = cell_colour("fire", "keys");

    // A key for the keys: F replaces both keys of FIRE and is saved at once.
    click(std::string(panel) + "/fire_row/keys");
    EXPECT_EQ(cell_text("fire", "keys"), "...");
    EXPECT_NE(notice().find("FIRE"), std::string::npos) << "the notice asks for the new key: " << notice();
    press(SDLK_f);
    EXPECT_EQ(cell_text("fire", "keys"), "F");
    EXPECT_EQ(world().system<PrefStore>().get_string("bind_fire"), "f mouse_left pad_right_trigger");

    // A click cancels waiting for a key; a key cancels waiting for a mouse button.
    click(std::string(panel) + "/scope_row/keys");
    click(std::string(panel) + "/notice");
    EXPECT_EQ(cell_text("scope", "keys"), "Z");
    click(std::string(panel) + "/scope_row/mouse");
    press(SDLK_x);
    EXPECT_EQ(cell_text("scope", "mouse"), "RIGHT BUTTON");

    // The middle button for the breath's mouse cell; its release clicks nothing more.
    click(std::string(panel) + "/breath_row/mouse");
    click(std::string(panel) + "/breath_row/mouse", SDL_BUTTON_MIDDLE);
    frames(2);
    EXPECT_EQ(cell_text("breath", "mouse"), "MIDDLE BUTTON");
    EXPECT_EQ(notice(), "") << "no longer waiting";

    // A controller button for the medic kit.
    click(std::string(panel) + "/medic_kit_row/pad");
    post_pad_button(SDL_CONTROLLER_BUTTON_A, true);
    frames(2);
    post_pad_button(SDL_CONTROLLER_BUTTON_A, false);
    frames(2);
    EXPECT_EQ(cell_text("medic_kit", "pad"), "A");

    // F on SCOPE too: both cells turn red and the notice names the clash.
    click(std::string(panel) + "/scope_row/keys");
    press(SDLK_f);
    EXPECT_EQ(cell_text("scope", "keys"), "F");
    EXPECT_NE(cell_colour("fire", "keys"), plain);
    EXPECT_EQ(cell_colour("fire", "keys"), cell_colour("scope", "keys"));
    EXPECT_EQ(cell_colour("fire", "mouse"), plain);
    EXPECT_EQ(notice(), "F works both FIRE and SCOPE");

    click(std::string(panel) + "/reset_button");
    EXPECT_EQ(cell_text("fire", "keys"), "SPACE, LEFT CTRL");
    EXPECT_EQ(cell_text("scope", "keys"), "Z");
    EXPECT_EQ(cell_text("breath", "mouse"), "");
    EXPECT_EQ(cell_text("medic_kit", "pad"), "B");
    EXPECT_EQ(cell_colour("scope", "keys"), plain);
    EXPECT_FALSE(world().system<PrefStore>().has_key("bind_fire"));

    click(std::string(panel) + "/back_button");
    EXPECT_TRUE(world().find("/Canvas/setting_menu_panel")->active_in_hierarchy());
    EXPECT_FALSE(world().find(panel)->active_in_hierarchy());
}

using ReboundInPlay = PlayInWindow;

TEST_F(ReboundInPlay, AReboundKeyFiresTheOldOneDoesNotAndTheHintNamesIt) {
    Button* fire = world().find("/HUD/ingame_penel/fire_button")->get_component<Button>();
    const Text& hint = *world().find("/HUD/ingame_penel/fire_button/key_hint")->get_component<Text>();
    EXPECT_EQ(hint.text, "SPACE");
    // What the controls panel saved for the player.
    world().system<DeskBindings>().bind(DeskAction::Fire, "f");
    world().system<DeskBindings>().bind(DeskAction::Breath, "q");
    frames(1);
    EXPECT_EQ(hint.text, "F");
    EXPECT_EQ(world().find("/HUD/ingame_penel/breath_button/key_hint")->get_component<Text>()->text, "Q");

    post_key(SDLK_SPACE, true);
    frames(2);
    EXPECT_FALSE(fire->pressed()) << "Space no longer fires";
    post_key(SDLK_SPACE, false);
    post_key(SDLK_f, true);
    frames(2);
    EXPECT_TRUE(fire->pressed()) << "F does";
    post_key(SDLK_f, false);
    frames(2);
    EXPECT_FALSE(fire->pressed());
}

}  // namespace
}  // namespace fh
