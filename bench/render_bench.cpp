// The renderer's cost per frame: levels played in a hidden window at a fixed size, each drawn
// along a fixed camera path (a slow sweep left and right with a little pitch) with the scope
// down and then up. The game runs its own frames undrawn; every path frame is drawn once and
// waited for, so the time is the renderer's alone. Prints one row per level and scope state:
//   level=<N> scope=<up|down> ms_per_frame=<ms> draw_calls=<n> meshes=<n> shadow_casters=<n>
//   triangles=<n> world_pixels=<n> frames=<F>   (world_pixels: where the UI leaves the world showing)
// `--quality low` draws as the low setting does, `--render-scale 0.5` draws the world at half
// the window's size. Needs a display
// (xvfb-run -a -s "-screen 0 1280x720x24" build/ci/bench/bench_render).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "engine/core/process_static.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

struct Row {
    int level;
    bool scope;
    double ms;
    double draw_calls, meshes, casters, triangles, world_pixels;
    int frames;
};

// Draws `frames` frames along the path and returns the row; the game advances between them.
Row measure(HeadlessRunner& runner, SceneRenderer& renderer, int level, bool scope, int frames) {
    World& world = runner.world();
    Row row{level, scope, 0, 0, 0, 0, 0, 0, frames};
    using clock = std::chrono::steady_clock;
    clock::duration spent{};
    for (int k = 0; k < frames; ++k) {
        runner.frame();
        Camera* camera = Camera::main(world);
        if (!camera) continue;
        Transform& t = camera->transform();
        const quat held = t.rotation();
        const float phase = 6.2831853f * float(k) / float(frames);
        const float yaw = 35.f * std::sin(phase), pitch = 4.f * std::sin(2 * phase);
        t.set_rotation(glm::angleAxis(glm::radians(yaw), axis::up) * held * glm::angleAxis(glm::radians(pitch), axis::right));
        const auto begin = clock::now();
        renderer.render();
        renderer.finish();
        spent += clock::now() - begin;
        t.set_rotation(held);
        row.draw_calls += renderer.stats().draw_calls;
        row.meshes += renderer.stats().meshes;
        row.casters += renderer.stats().shadow_casters;
        row.triangles += renderer.stats().triangles;
        row.world_pixels += renderer.stats().world_pixels;
    }
    row.ms = std::chrono::duration<double, std::milli>(spent).count() / frames;
    row.draw_calls /= frames;
    row.meshes /= frames;
    row.casters /= frames;
    row.triangles /= frames;
    row.world_pixels /= frames;
    return row;
}

bool run_level(int level, int frames, int width, int height, RenderQuality quality, float render_scale,
               const std::vector<std::string>& settings, std::vector<Row>& rows) {
    const fs::path dir = fs::temp_directory_path() / ("fh_bench_render_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.vsync = false;
    std::string why;
    std::unique_ptr<Window> window = Window::open(wo, &why);
    if (!window) {
        std::fprintf(stderr, "bench_render: %s\n", why.c_str());
        return false;
    }
    reset_process_statics();
    RunnerOptions o;
    o.level = level;
    o.quiet = true;
    o.profile_dir = (dir / "profile").string();
    o.settings = settings;
    HeadlessRunner runner(o);
    SceneRenderer* renderer = nullptr;
    const bool started = runner.start([&](World& w) {
        w.system<Screen>().set_size(window->drawable_width(), window->drawable_height());
        renderer = &w.add_system<SceneRenderer>();
    });
    if (!started || !renderer || !renderer->ok()) {
        std::fprintf(stderr, "bench_render: level %d does not start\n", level);
        return false;
    }
    renderer->draw_in_frame = false;
    renderer->quality = quality;
    renderer->render_scale = render_scale;
    World& world = runner.world();
    GameObject* start = nullptr;
    for (int i = 0; i < 240 && !(start = find_start_control(world)); ++i) runner.frame();
    if (!start || !tap_element(world, *start, 1)) {
        std::fprintf(stderr, "bench_render: level %d shows no start control\n", level);
        return false;
    }
    for (int i = 0; i < 30; ++i) runner.frame();
    // The first frames build the meshes on the GPU; they are not measured.
    for (int i = 0; i < 3; ++i) {
        renderer->render();
        renderer->finish();
    }
    rows.push_back(measure(runner, *renderer, level, false, frames));
    if (!tap_element(world, "/HUD/ingame_penel/zoom_button", 1)) {
        std::fprintf(stderr, "bench_render: level %d has no scope button\n", level);
        return false;
    }
    for (int i = 0; i < 30; ++i) runner.frame();
    rows.push_back(measure(runner, *renderer, level, true, frames));
    reset_process_statics();
    fs::remove_all(dir);
    return true;
}

}  // namespace
}  // namespace fh

int main(int argc, char** argv) {
    std::vector<int> levels{1, 30, 62, 84};
    int frames = 120, width = 1280, height = 720;
    std::vector<std::string> settings;
    std::string quality = "high";
    CLI::App app{"Renderer cost per frame along fixed camera paths"};
    app.add_option("--levels", levels, "Levels to draw");
    app.add_option("--frames", frames, "Frames per path")->check(CLI::PositiveNumber);
    app.add_option("--width", width, "Window width")->check(CLI::PositiveNumber);
    app.add_option("--height", height, "Window height")->check(CLI::PositiveNumber);
    app.add_option("--quality", quality, "Render quality")->check(CLI::IsMember({"low", "high"}));
    app.add_option("--set", settings, "KEY=VALUE settings for the runs");
    float render_scale = 1;
    app.add_option("--render-scale", render_scale, "The world's size as a fraction of the window's")
        ->check(CLI::Range(0.5, 1.0));
    CLI11_PARSE(app, argc, argv);
    std::vector<fh::Row> rows;
    for (int level : levels)
        if (!fh::run_level(level, frames, width, height, quality == "low" ? fh::RenderQuality::Low : fh::RenderQuality::High,
                           render_scale, settings, rows))
            return 1;
    for (const fh::Row& r : rows)
        std::printf("level=%d scope=%s ms_per_frame=%.2f draw_calls=%.0f meshes=%.0f shadow_casters=%.0f triangles=%.0f "
                    "world_pixels=%.0f frames=%d\n",
                    r.level, r.scope ? "up" : "down", r.ms, r.draw_calls, r.meshes, r.casters, r.triangles, r.world_pixels,
                    r.frames);
    return 0;
}
