#pragma once
// The real menu scene ("main_menu") in a runtime of its own, driven through touches on its
// buttons the way a player presses them.
#include <gtest/gtest.h>

#include <string>

#include "app/ui_fingers.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/process_statics.h"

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

    static std::string level_button(int i, const char* look = "unlocked") {
        return "/Canvas/level_selection_panel/grid/level_" + std::to_string(i) + "/" + look;
    }

    World world;
};

}  // namespace fh::menu_test
