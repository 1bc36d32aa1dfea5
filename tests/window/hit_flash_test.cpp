// The hurt player's red flash, seen in a real window: a level rendered by the game's own
// renderer before and after a hit, read back pixel by pixel. The frame a fifth of a second
// after the hit is written to hit_flash.png in the test's folder (docs/hit_flash.png is one).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui_fingers.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot.h"
#include "level/player_damage_controller.h"
#include "window/level_in_window.h"

namespace fh {
namespace {

// How far the picture leans to red: the mean of red minus the mean of green and blue.
double redness(const FrameImage& f) {
    double lean = 0;
    for (int y = 0; y < f.height; y += 4)
        for (int x = 0; x < f.width; x += 4) {
            const unsigned char* c = f.at(x, y);
            lean += c[0] - (c[1] + c[2]) / 2.0;
        }
    return lean / ((f.width / 4) * (f.height / 4));
}

TEST(HitFlash, AHitTintsTheWholeViewRedAndItFadesAway) {
    std::unique_ptr<Window> window = open_test_window();
    if (!window) GTEST_SKIP() << "no window could be opened";

    reset_process_statics();
    const auto dir = std::filesystem::temp_directory_path() / "fh_hit_flash";
    std::filesystem::remove_all(dir);
    HeadlessRunner runner(level_one_in(dir));
    SceneRenderer* renderer = start_drawn_in_window(runner, *window);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->ok()) << renderer->error();
    World& world = runner.world();
    ASSERT_TRUE(tap_level_start(runner));
    for (int i = 0; i < 30; ++i) runner.frame();
    const double before = redness(renderer->read_frame());

    // A creature's blow: the overlay shows with the colour the scene gives it.
    world.find_with_tag("Player")->get_component<player_damage_controller>()->make_damage(20);
    runner.frame();
    EXPECT_GT(redness(renderer->read_frame()), before + 100) << "the blow itself floods the view red";
    // A fifth of a second on, the red has thinned and the field shows through it.
    for (int i = 0; i < 12; ++i) runner.frame();
    const FrameImage hurt = renderer->read_frame();
    EXPECT_TRUE(write_png((dir / "hit_flash.png").string(), hurt));
    EXPECT_GT(redness(hurt), before + 40) << "the hurt view is still clearly red";

    for (int i = 0; i < 90; ++i) runner.frame();
    EXPECT_LT(redness(renderer->read_frame()), before + 10) << "the flash is gone once the player recovers";
    reset_process_statics();
}

}  // namespace
}  // namespace fh
