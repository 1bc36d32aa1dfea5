// An explosive barrel going up, seen in a real window: level 24 rendered by the game's own
// renderer, the view dragged onto a barrel beside the sandbags and FIRE tapped. The frame a
// moment after the blast is written to barrel_explosion.png in the test's folder
// (docs/barrel_explosion.png is one).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/finger_aim.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot.h"
#include "window/level_in_window.h"

namespace fh {
namespace {

// Pixels of fire or flash (bright orange to yellow) in the middle third of the view.
int fiery_pixels(const FrameImage& f) {
    int n = 0;
    for (int y = f.height / 3; y < 2 * f.height / 3; ++y)
        for (int x = f.width / 3; x < 2 * f.width / 3; ++x) {
            const unsigned char* c = f.at(x, y);
            n += c[0] > 235 && c[1] > 110 && c[2] < 150;
        }
    return n;
}

TEST(BarrelWindow, AShotBarrelBurstsIntoFireWhereTheCrosshairWas) {
    std::unique_ptr<Window> window = open_test_window();
    if (!window) GTEST_SKIP() << "no window could be opened";

    reset_process_statics();
    const auto dir = std::filesystem::temp_directory_path() / "fh_barrel_window";
    std::filesystem::remove_all(dir);
    RunnerOptions o = level_one_in(dir);
    o.level = 24;
    HeadlessRunner runner(o);
    SceneRenderer* renderer = start_drawn_in_window(runner, *window);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->ok()) << renderer->error();
    World& world = runner.world();
    ASSERT_TRUE(tap_level_start(runner));
    GameObject* barrel = world.find("/level_24(Clone)/barrels/barrel_0");
    ASSERT_TRUE(barrel);
    const vec3 middle = barrel->transform().position() + vec3(0, 0.6f, 0);
    ASSERT_TRUE(drag_view_onto(world, middle, 2, [&] { runner.frame(); }));
    for (int i = 0; i < 20; ++i) runner.frame();  // the view settles
    const int before = fiery_pixels(renderer->read_frame());

    ASSERT_TRUE(tap_element(world, "/HUD/ingame_penel/fire_button", 3));
    for (int i = 0; i < 9; ++i) runner.frame();
    const FrameImage blast = renderer->read_frame();
    EXPECT_TRUE(write_png((dir / "barrel_explosion.png").string(), blast));
    EXPECT_GT(fiery_pixels(blast), before + 150) << "fire and flash where the barrel stood";
    EXPECT_EQ(world.find("/level_24(Clone)/barrels/barrel_0"), nullptr) << "the barrel is gone";
    reset_process_statics();
}

}  // namespace
}  // namespace fh
