// The game's particle effects as the player sees them: the real templates drawn a few steps in
// front of the eye against a plain grey world.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/scene/template_cache.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "render/render_fixture.h"
#include "window/level_in_window.h"

using namespace fh;
using test::pixel;

namespace {

// Puts real effect templates in front of a fixed camera and judges them by counting pixels. SetUp
// builds the view, with a flat grey background and one light. A test then spawns a template,
// advances the world with seconds, and passes the picture from draw to count with one of the
// colour predicates.
struct EffectsTest : ::testing::Test {
    static constexpr int width = 320, height = 240;
    // SetUp clears the view to this colour, and sooty and changed measure their distance from it.
    static constexpr vec3 backdrop{0.5f, 0.5f, 0.5f};
    // A window of its own, as the level tests here have: each makes its context current.
    std::unique_ptr<Window> window = open_test_window();
    World world;
    // Built on the world and drawn through the window's context, so it is declared after both and
    // released first.
    std::unique_ptr<SceneRenderer> renderer;

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no window could be opened";
        world.system<Screen>().set_size(width, height);
        renderer = std::make_unique<SceneRenderer>(world);
        ASSERT_TRUE(renderer->ok()) << renderer->error();
        GameObject& eye = world.create_object("camera");
        eye.set_tag(Name("MainCamera"));
        eye.transform().set_position({0, 1.5f, -8});
        Camera& c = eye.add_component<Camera>();
        c.field_of_view = 50;
        c.clear = CameraClear::SolidColor;
        c.background_color = Color(backdrop, 1);
        GameObject& sun = world.create_object("sun");
        sun.transform().set_rotation(glm::angleAxis(glm::radians(50.f), axis::right));
        sun.add_component<Light>();
    }
    // Runs after a skipped SetUp too, where the renderer is still null and the reset does nothing.
    void TearDown() override { renderer.reset(); }
    FrameImage draw() {
        renderer->render();
        return renderer->read_frame();
    }
    GameObject& spawn(const std::string& name, vec3 at = {0, 1.5f, 0}) {
        return world.instantiate(*world.system<TemplateCache>().load("templates/effects/" + name), at, identity_rotation);
    }
    // Adding 0.5 rounds to the nearest whole step: 0.05 s gives 3 steps and 3.5 s gives 210.
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) world.step(1.f / 60);
    }
    int count(const FrameImage& f, const std::function<bool(vec3)>& is) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) n += is(pixel(f, x, y));
        return n;
    }
    static bool red(vec3 c) { return c.r > 0.3f && c.g < c.r * 0.45f && c.b < c.r * 0.45f; }
    // The blue limit keeps out white: (1, 1, 1) fails because 1 is not below 0.85, while orange
    // (1, 0.6, 0.2) passes.
    static bool fiery(vec3 c) { return c.r > 0.9f && c.g > 0.45f && c.b < c.g * 0.85f; }
    // Must differ from the grey and also be darker: (0.4, 0.4, 0.4) lies 0.17 away and passes.
    static bool sooty(vec3 c) { return glm::length(c - backdrop) > 0.08f && c.r < 0.45f; }
    static bool changed(vec3 c) { return glm::length(c - backdrop) > 0.05f; }
};

TEST_F(EffectsTest, BloodIsRedAndGoneOnceItHasFallen) {
    spawn("blood");
    seconds(0.1f);
    EXPECT_GT(count(draw(), red), 150);
    seconds(3.5f);
    EXPECT_FALSE(world.find("blood(Clone)"));
    EXPECT_EQ(count(draw(), changed), 0);
}

TEST_F(EffectsTest, ABlastGlowsLightsWhatIsNearAndLeavesSmokeHanging) {
    MeshRenderer& wall = world.create_object("wall").add_component<MeshRenderer>();
    wall.transform().set_position({0, 1.5f, 4});
    wall.size = {30, 8, 0.2f};
    wall.material().set_color(Color(0.3f, 0.3f, 0.3f, 1));
    // The baseline is taken before the blast, near the left edge and far from the centre where the
    // explosion spawns.
    const vec3 unlit = pixel(draw(), 8, height / 2);

    spawn("explosion");
    seconds(0.05f);
    const FrameImage blast = draw();
    EXPECT_GT(count(blast, fiery), 400) << "fire and flash glow";
    EXPECT_GT(pixel(blast, 8, height / 2).r, unlit.r + 0.05f) << "the flash lights the wall beside it";

    seconds(3);
    EXPECT_GT(count(draw(), sooty), 1500) << "smoke hangs over the place";
    seconds(7);
    EXPECT_FALSE(world.find("explosion(Clone)"));
}

TEST_F(EffectsTest, AnEffectAtTheEyeFadesRatherThanCoverTheView) {
    // A film camera beside a creature: the splash comes right up to the lens.
    spawn("blood", {0, 1.5f, -7.6f});
    // The eye is at z -8, so the two effects start only 0.4 and 0.3 in front of it.
    spawn("dust", {0, 1.5f, -7.7f});
    for (int i = 0; i < 12; ++i) {
        world.step(1.f / 60);
        // A quarter of the view is 19200 of 76800 pixels, checked after each step so that one
        // crowded frame cannot slip by.
        EXPECT_LT(count(draw(), changed), width * height / 4) << "frame " << i;
    }
}

}  // namespace
