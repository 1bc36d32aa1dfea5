#pragma once
// The real menu scene ("main_menu") in a runtime of its own, driven through touches on its
// buttons the way a player presses them.
#include <gtest/gtest.h>

#include <string>

#include "app/ui_fingers.h"
#include "engine/core/process_static.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"

namespace fh::menu_test {

class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        // A player who has chosen a language already; the first-run cases remove it.
        prefs().set_int("language_selected", 1);
    }
    void TearDown() override { reset_process_statics(); }

    PrefStore& prefs() { return world.system<PrefStore>(); }

    void load(const std::string& scene = "main_menu") {
        world.system<SceneManager>().load_now(scene);
        step(2);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.f / 60.f);
    }
    // A finger on the element and off again, then the frames in which the press and the
    // release reach it.
    void tap(const std::string& path) {
        ASSERT_TRUE(tap_element(world, path, 7)) << "nothing to tap at " << path;
        step(2);
    }
    bool shown(const std::string& path) const {
        const GameObject* o = world.find(path);
        return o && o->active_in_hierarchy();
    }
    std::string text_of(const std::string& path) const {
        const GameObject* o = world.find(path);
        const Text* t = o ? o->get_component<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }

    // Main menu -> weapon screen -> chapter screen.
    void open_chapters() {
        tap("/Canvas/main_menu_panel/play_button");
        tap("/Canvas/Weapon_Selection/next_button");
    }
    void open_chapter(int chapter) { tap("/Canvas/mission_selection_panel/chapter_" + std::to_string(chapter) + "/unlocked"); }

    // A finger down at `from`, moved by `by` over `moves` frames (not lifted).
    void drag(int finger, vec2 from, vec2 by, int moves) {
        Input& input = world.system<Input>();
        input.touch_down(finger, from);
        step();
        for (int m = 1; m <= moves; ++m) {
            input.touch_move(finger, from + by * (static_cast<float>(m) / static_cast<float>(moves)));
            step();
        }
    }
    // Drags the level strip, as a player would, until the button's centre is on screen.
    void bring_into_view(const std::string& path) {
        const auto at = screen_centre(world, path);
        ASSERT_TRUE(at) << path;
        const float width = static_cast<float>(world.system<Screen>().width());
        if (at->x > 0 && at->x < width) return;
        const vec2 middle(width / 2, at->y);
        const vec2 by(width / 2 - at->x, 0);
        drag(8, middle, by, 4);
        world.system<Input>().touch_up(8, middle + by);
        step(2);
        const auto now = screen_centre(world, path);
        ASSERT_TRUE(now && now->x > 0 && now->x < width) << path << " cannot be dragged on screen";
    }
    static std::string level_button(int i, const char* look = "unlocked") {
        return "/Canvas/level_selection_panel/grid/level_" + std::to_string(i) + "/" + look;
    }

    World world;
};

}  // namespace fh::menu_test
