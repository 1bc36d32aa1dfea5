// Every one of the 84 level buttons, dragged on screen and pressed on the chapter grid that
// shows it, starts the level its label names; a level whose layout is missing stays locked
// however far the player has come. The menu runs on a copy of the data folder, so a layout
// can be taken away.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/trace.h"
#include "level/game_manager.h"
#include "menu_scene.h"

namespace fh::menu_test {
namespace {

namespace fs = std::filesystem;

class LevelButtons : public MenuScene {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("fh_level_buttons_" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::copy(Assets::default_root(), data, fs::copy_options::recursive);
        world.add_system<Assets>(data);
        MenuScene::SetUp();
        prefs().set_int("levels_unlocked", 84);
        world.system<Trace>().listen([this](std::string_view event, std::initializer_list<TraceField> fields) {
            if (event != "level_built") return;
            if (const TraceValue* level = find_field(fields, "level")) built = static_cast<int>(std::get<std::int64_t>(*level));
        });
    }
    void TearDown() override {
        MenuScene::TearDown();
        fs::remove_all(data);
    }

    fs::path data;
    int built = 0;
};

TEST_F(LevelButtons, EachOfTheEightyFourStartsTheLevelItShows) {
    int pressed = 0;
    for (int chapter = 1; chapter <= 4; ++chapter)
        for (int i = 1; i <= 21; ++i) {
            const int level = (chapter - 1) * 21 + i;
            SCOPED_TRACE("chapter " + std::to_string(chapter) + " button " + std::to_string(i));
            load();
            open_chapters();
            open_chapter(chapter);
            ASSERT_TRUE(shown(level_button(i)));
            ASSERT_EQ(text_of(level_button(i) + "/label"), std::to_string(level));
            step(20);  // the strip's slide
            bring_into_view(level_button(i));
            tap(level_button(i));
            EXPECT_EQ(GameManager::level_no, level);
            EXPECT_EQ(GameManager::ChapterNum, chapter);
            ASSERT_TRUE(shown("/Canvas/loading_panel"));
            built = 0;
            for (int f = 0; f < 90 && built == 0; ++f) step();
            EXPECT_EQ(world.system<SceneManager>().active_scene(), "1");
            EXPECT_EQ(built, level) << "the level scene built the level pressed";
            ++pressed;
        }
    EXPECT_EQ(pressed, 84);
}

TEST_F(LevelButtons, ALevelWithoutItsLayoutStaysLockedAndCannotBeStarted) {
    fs::remove(data / "templates" / "levels" / "level_30.json");
    load();
    open_chapters();
    open_chapter(2);
    EXPECT_TRUE(shown(level_button(8)));
    EXPECT_FALSE(shown(level_button(9))) << "level 30 has no layout";
    ASSERT_TRUE(shown(level_button(9, "locked")));
    step(20);
    bring_into_view(level_button(9, "locked"));
    GameManager::level_no = 0;
    tap(level_button(9, "locked"));
    step(30);
    EXPECT_NE(GameManager::level_no, 30);
    EXPECT_NE(world.system<SceneManager>().active_scene(), "1");
}

}  // namespace
}  // namespace fh::menu_test
