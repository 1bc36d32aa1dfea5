// The last shot's films in a real window: the pilot plays a level to its filmed last kill, the
// screen is captured while the film runs and read back as a player would see it, and the
// frame time of the window is reported for play and for the film. Only what is checked is
// drawn (a short sample of play, then the film up to the captured frame); the rest of the level
// runs undrawn, as the software renderer would otherwise spend minutes on it. Set FH_SHOT_DIR
// to keep the pictures (docs/ takes them from there).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "engine/core/process_static.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/render/window_input.h"
#include "weapon/gun_handdle.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

struct Film {
    FrameImage picture;
    bool seen = false;
    double play_ms = 0, film_ms = 0;  // mean frame time of the window
};

// Plays `level` in a window, its last shot filmed the way asked, and captures the frame
// `after` frames into the film.
Film film_of(int level, bool golden, int after, const fs::path& profile) {
    Film out;
    std::string why;
    WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.vsync = false;
    auto window = Window::open(wo, &why);
    if (!window) return out;
    RunnerOptions o;
    o.level = level;
    o.quiet = true;
    o.autoplay = true;
    o.seed = 1;
    o.profile_dir = profile.string();
    HeadlessRunner runner(o);
    if (!runner.start([&](World& w) { w.system<Screen>().set_size(window->drawable_width(), window->drawable_height()); }))
        return out;
    World& world = runner.world();
    SceneRenderer& renderer = world.add_system<SceneRenderer>();
    if (!renderer.ok()) return out;
    renderer.quality = RenderQuality::Low;  // the films' cameras and the bullet's look are the same in either
    WindowInput input(world);
    input.controls().pause_on_focus_loss = false;
    bool filming = false;
    world.system<Trace>().listen([&](std::string_view name, std::initializer_list<TraceField> fields) {
        if (name != "camera") return;
        filming = std::get<std::string>(*find_field(fields, "view")) != "player";
    });
    constexpr int kPlaySample = 60;  // frames of play drawn for the frame time
    int film_frames = 0, play_frames = 0;
    using clock = std::chrono::steady_clock;
    while (!runner.finished() && world.time().now < 120) {
        window->pump(input);
        if (GunHanddle* holder = GunHanddle::instance.get()) holder->useNewGoldenBullet = !golden;
        const bool drawn = filming || play_frames < kPlaySample;
        renderer.draw_in_frame = drawn;
        const auto t0 = clock::now();
        runner.frame();
        if (!drawn) continue;
        renderer.present(window->drawable_width(), window->drawable_height());
        window->swap();
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
        (filming ? out.film_ms : out.play_ms) += ms;
        ++(filming ? film_frames : play_frames);
        if (filming && film_frames == after) {
            out.picture = renderer.read_frame();
            out.seen = true;
            break;
        }
    }
    if (film_frames) out.film_ms /= film_frames;
    if (play_frames) out.play_ms /= play_frames;
    return out;
}

// Pixels of a colour family in a box round the centre.
int count_near_centre(const FrameImage& p, bool (*wanted)(const unsigned char*)) {
    int n = 0;
    for (int y = p.height / 4; y < p.height * 3 / 4; ++y)
        for (int x = p.width / 4; x < p.width * 3 / 4; ++x)
            n += wanted(p.at(x, y));
    return n;
}

bool brass(const unsigned char* c) { return c[0] > 120 && c[0] > c[2] + 60 && c[1] > c[2] + 20; }

void keep(const Film& f, const char* name) {
    if (const char* d = std::getenv("FH_SHOT_DIR")) write_png((fs::path(d) / name).string(), f.picture);
}

class LastShotWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_film_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        reset_process_statics();
    }
    fs::path dir;
};

TEST_F(LastShotWindow, TheBulletCameraShowsTheBulletBesideItAndTheGoldenBulletGlows) {
    // Level 5 needs every creature dead, so its last kill is filmed; each kind is asked for.
    const Film bullet_time = film_of(5, false, 40, dir / "a");
    if (!bullet_time.seen && bullet_time.play_ms == 0) GTEST_SKIP() << "no window could be opened";
    ASSERT_TRUE(bullet_time.seen);
    keep(bullet_time, "bullet_time_camera.png");
    EXPECT_GT(count_near_centre(bullet_time.picture, brass), 30) << "the brass bullet fills the middle of the view";

    reset_process_statics();
    const Film golden = film_of(5, true, 12, dir / "b");
    ASSERT_TRUE(golden.seen);
    keep(golden, "golden_bullet.png");
    EXPECT_GT(count_near_centre(golden.picture, brass), 30) << "the golden glow ahead of the camera";

    std::printf("frame time ms: play %.2f, bullet time %.2f; play %.2f, golden %.2f\n", bullet_time.play_ms,
                bullet_time.film_ms, golden.play_ms, golden.film_ms);
    RecordProperty("bullet_time_ms", std::to_string(bullet_time.film_ms));
    RecordProperty("golden_ms", std::to_string(golden.film_ms));
}

}  // namespace
}  // namespace fh
