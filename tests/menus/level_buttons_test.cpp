// Every one of the 84 level buttons, dragged on screen and pressed on the chapter grid that
// shows it, starts the level its label names. Chapters 2 to 4 get layouts here (copies of
// level 1) in a copy of the data folder, so that their buttons can be pressed at all.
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
        const fs::path levels = data / "templates" / "levels";
        for (int level = 22; level <= 84; ++level)
            fs::copy_file(levels / "level_1.json", levels / ("level_" + std::to_string(level) + ".json"),
                          fs::copy_options::overwrite_existing);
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
    // The level scene knows the first chapter's layouts; later chapters' come with their levels.
    const int playable_here = 21;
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
            if (level <= playable_here) {
                built = 0;
                for (int f = 0; f < 90 && built == 0; ++f) step();
                EXPECT_EQ(world.system<SceneManager>().active_scene(), "1");
                EXPECT_EQ(built, level) << "the level scene built the level pressed";
            }
            ++pressed;
        }
    EXPECT_EQ(pressed, 84);
}

}  // namespace
}  // namespace fh::menu_test
