// What a shot into the ground shows, seen in a real window in level 1: a tracer, and dust of
// the ground's own colour where it struck, which settles and leaves the view clear again.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/finger_aim.h"
#include "app/ui_fingers.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/visual/material_library.h"
#include "engine/visual/particle_system.h"
#include "window/level_in_window.h"

namespace fh {
namespace {

// Pixels that differ between two frames within the middle fifth of the view.
int changed_middle(const FrameImage& a, const FrameImage& b) {
    int n = 0;
    for (int y = 2 * a.height / 5; y < 3 * a.height / 5; ++y)
        for (int x = 2 * a.width / 5; x < 3 * a.width / 5; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
        }
    return n;
}

struct ShotEffectsWindow : ::testing::Test {
    std::unique_ptr<Window> window = open_test_window();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "fh_shot_effects_window";

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no window could be opened";
        reset_process_statics();
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { reset_process_statics(); }
};

TEST_F(ShotEffectsWindow, TheStruckGroundPuffsItsOwnColourAndTheViewClearsAgain) {
    HeadlessRunner runner(level_one_in(dir));
    SceneRenderer* renderer = start_drawn_in_window(runner, *window);
    ASSERT_TRUE(renderer);
    World& world = runner.world();
    ASSERT_TRUE(tap_level_start(runner));
    // A patch of open ground a few steps ahead of the post, short of the first rocks.
    const Transform& eye = Camera::main(world)->transform();
    vec3 ahead = eye.position() + eye.forward() * 9.f;
    ahead.y = 0;
    ASSERT_TRUE(drag_view_onto(world, ahead, 2, [&] { runner.frame(); }));
    for (int i = 0; i < 20; ++i) runner.frame();
    const FrameImage calm = renderer->read_frame();

    ASSERT_TRUE(tap_element(world, "/HUD/ingame_penel/fire_button", 3));
    for (int i = 0; i < 5 && !world.find("tracer(Clone)"); ++i) runner.frame();
    ASSERT_TRUE(world.find("tracer(Clone)")) << "a tracer flies with the shot";
    GameObject* dust = world.find("dust(Clone)");
    ASSERT_TRUE(dust) << "the shot struck the ground";
    const Color ground = world.system<MaterialLibrary>().find("ground_1")->color();
    const Color puff = dust->transform().child(0)->game_object().get_component<ParticleSystem>()->start_color;
    EXPECT_GT(puff.g, puff.b) << "grass-coloured, not white";
    EXPECT_NEAR(puff.g / puff.r, ground.g / ground.r * 1.25f / 1.35f, 0.05f);
    for (int i = 0; i < 10; ++i) runner.frame();
    EXPECT_GT(changed_middle(calm, renderer->read_frame()), 100) << "the puff shows where the shot struck";

    for (int i = 0; i < 60 * 4; ++i) runner.frame();
    EXPECT_FALSE(world.find("dust(Clone)")) << "the effect is gone once it has settled";
    EXPECT_LT(changed_middle(calm, renderer->read_frame()), 60) << "and the view is clear again";
}

}  // namespace
}  // namespace fh
