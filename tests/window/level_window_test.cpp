// The windowed game itself: level 1 played by the pilot in a real window, a screenshot taken
// after a few seconds and read back as a player would look at it. Runs under a display
// (xvfb-run in CI) and skips without one.
#include <gtest/gtest.h>
// A private copy of the decoder: the renderer keeps its own to itself.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/windowed_runner.h"
#include "engine/core/process_static.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // Top-left origin, as the file stores it.
    const unsigned char* at(int x, int y) const { return pixels.get() + 4 * (y * width + x); }
};

Picture load(const fs::path& file) {
    Picture p;
    int channels = 0;
    p.pixels.reset(stbi_load(file.c_str(), &p.width, &p.height, &channels, 4));
    return p;
}

// How many pixels of a box differ clearly from the box's first pixel.
int busy_pixels(const Picture& p, int x0, int y0, int w, int h) {
    const unsigned char* ref = p.at(x0, y0);
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned char* c = p.at(x, y);
            n += std::abs(c[0] - ref[0]) + std::abs(c[1] - ref[1]) + std::abs(c[2] - ref[2]) > 90;
        }
    return n;
}

// Level 1 in a 640 x 360 window with a fresh profile, a screenshot after `at` game seconds.
RunnerOptions level_one(const fs::path& dir, float at) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunnerOptions o;
    o.level = 1;
    o.quiet = true;
    o.windowed = true;
    o.width = 640;
    o.height = 360;
    o.profile_dir = (dir / "profile").string();
    o.screenshot = (dir / "shot.png").string();
    o.screenshot_at = at;
    // Test windows share one display; another one opening must not pause this game.
    o.pause_on_focus_loss = false;
    return o;
}

// 0 when the screenshot was written, 3 (the test skips) without a window.
int run_in_window(const RunnerOptions& o) {
    reset_process_statics();
    const int code = run_windowed(o);
    reset_process_statics();
    return code;
}

TEST(LevelWindow, PilotPlaysLevelOneAndTheScreenShowsTheWorldTheHudAndTheCrosshair) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("fh_window_" + std::to_string(::getpid()));
    RunnerOptions o = level_one(dir, 2.5f);
    o.autoplay = true;
    const int code = run_in_window(o);
    if (code == 3) GTEST_SKIP() << "no window could be opened";
    ASSERT_EQ(code, 0);

    const Picture p = load(o.screenshot);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 360);
    // Not blank: sky above, ground below (off the middle, where the raised scope's reticle
    // runs; the pilot raises it for a creature at distance).
    const unsigned char* sky = p.at(260, 20);
    const unsigned char* ground = p.at(260, 300);
    EXPECT_GT(sky[2], sky[0]) << "the sky is blue";
    EXPECT_GT(ground[1], ground[2]) << "the ground is green";
    // The crosshair sits at the centre: red or green (what is under it), or its own white.
    bool crosshair = false;
    for (int dy = -4; dy <= 4 && !crosshair; ++dy)
        for (int dx = -24; dx <= 24 && !crosshair; ++dx) {
            const unsigned char* c = p.at(320 + dx, 180 + dy);
            crosshair = (c[0] > 200 && c[1] < 80) || (c[1] > 200 && c[0] < 80) || (c[0] > 220 && c[1] > 220 && c[2] > 220);
        }
    EXPECT_TRUE(crosshair);
    // HUD text: the clock at the top centre and the health at the top left.
    EXPECT_GT(busy_pixels(p, 290, 22, 60, 24), 20) << "the clock is drawn";
    EXPECT_GT(busy_pixels(p, 40, 8, 60, 26), 20) << "the health is drawn";
    fs::remove_all(dir);
}

TEST(LevelWindow, TheRaisedScopeDarkensEverythingOutsideItsRing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("fh_scope_" + std::to_string(::getpid()));
    // The level comes up through the menu's loading panel, a fraction of a second in (later on
    // a loaded machine: the start tap waits for its button, and the zoom follows it).
    RunnerOptions o = level_one(dir, 4.0f);
    std::ofstream(dir / "zoom.txt") << "1.0 tap /HUD/start_panel/start_button\n1.6 tap /HUD/ingame_penel/zoom_button\n";
    o.script = (dir / "zoom.txt").string();
    o.high_quality = false;  // the mask is the same in either; the first test draws the full look
    const int code = run_in_window(o);
    if (code == 3) GTEST_SKIP() << "no window could be opened";
    ASSERT_EQ(code, 0);
    const Picture p = load(o.screenshot);
    ASSERT_EQ(p.width, 640);
    auto dark = [](const unsigned char* c) { return c[0] + c[1] + c[2] < 60; };
    EXPECT_TRUE(dark(p.at(4, 4)) && dark(p.at(635, 4)) && dark(p.at(4, 355)) && dark(p.at(635, 355))) << "the corners";
    EXPECT_FALSE(dark(p.at(200, 120))) << "the view through the glass";
    // FIRE and SCOPE lie in the mask's black at the right, and are drawn over it.
    const unsigned char* fire = p.at(545, 260);
    EXPECT_GT(fire[0], 2 * fire[1]) << "FIRE's red";
    EXPECT_FALSE(dark(p.at(540, 190))) << "SCOPE";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fh
