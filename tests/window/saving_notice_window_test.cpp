// The notice a player gets while their progress is not being saved, seen in a real window:
// the start-up scene drawn by the game's renderer, read back in pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/services/pref_store.h"
#include "window/level_in_window.h"

namespace fh {
namespace {

// Pixels of the notice's amber text in the band at the top of the picture.
int amber_pixels_at_top(const FrameImage& f) {
    int n = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < f.width; ++x) {
            const unsigned char* c = f.at(x, f.height - 1 - y);  // rows are read bottom up
            n += c[0] > 200 && c[1] > 150 && c[1] < 235 && c[2] < 120;
        }
    return n;
}

TEST(SavingNotice, IsDrawnInTheFrameWhileProgressIsNotSavedAndOnlyThen) {
    std::unique_ptr<Window> window = open_test_window();
    if (!window) GTEST_SKIP() << "no window could be opened";
    const auto dir = std::filesystem::temp_directory_path() / "fh_saving_notice";
    int amber[2] = {0, 0};
    for (const bool held_elsewhere : {false, true}) {
        reset_process_statics();
        std::filesystem::remove_all(dir);
        std::unique_ptr<World> other_game;
        if (held_elsewhere) {
            other_game = std::make_unique<World>();
            other_game->add_system<PrefStore>(dir / "profile" / "prefs.db");
        }
        RunnerOptions options;
        options.quiet = true;
        options.profile_dir = (dir / "profile").string();
        HeadlessRunner runner(options);
        SceneRenderer* renderer = start_drawn_in_window(runner, *window);
        ASSERT_TRUE(renderer && renderer->ok());
        for (int i = 0; i < 3; ++i) runner.frame();
        EXPECT_EQ(runner.world().system<PrefStore>().saving() != PrefStore::Saving::Saved, held_elsewhere);
        amber[held_elsewhere] = amber_pixels_at_top(renderer->read_frame());
    }
    EXPECT_GT(amber[1], amber[0] + 300) << "the notice's text is on screen";
    std::filesystem::remove_all(dir);
    reset_process_statics();
}

}  // namespace
}  // namespace fh
