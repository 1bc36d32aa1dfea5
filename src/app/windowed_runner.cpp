#include "app/windowed_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/creature_mask.h"
#include "app/headless_runner.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/device_mixer.h"
#include "engine/render/pose_blend.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/render/window_input.h"
#include "engine/scene/assets.h"
#include "engine/services/clipboard.h"
#include "engine/services/device.h"
#include "engine/services/link_opener.h"
#include "engine/services/desktop_settings.h"

namespace fh {
namespace {

// Goes in before the first scene loads, so every sound of the game reaches the device.
void use_sound_device(World& world) {
    auto mixer = std::make_unique<DeviceMixer>(world.system<Assets>().root() / "sounds");
    std::string why;
    if (!mixer->open_device(&why)) log_line(why + "; playing silently");
    world.system<AudioSystem>().set_mixer(std::move(mixer));
}

// The settings panel can change these at any moment; the window follows on the next frame.
void follow_desk_settings(World& world, Window& window, WindowInput& input, SceneRenderer& renderer, bool& fullscreen,
                          bool& vsync, bool screenshot) {
    const DesktopSettings& settings = world.system<DesktopSettings>();
    // A screenshot run measures the frame, not the display's refresh.
    const bool want_vsync = settings.on(DesktopSetting::VSync) && !screenshot;
    if (want_vsync != vsync) {
        window.set_vsync(want_vsync);
        vsync = want_vsync;
    }
    renderer.quality = settings.on(DesktopSetting::HighQuality) ? RenderQuality::High : RenderQuality::Low;
    renderer.render_scale = settings.value(DesktopSetting::RenderScale);
    input.controls().pause_on_focus_loss = settings.on(DesktopSetting::PauseOnFocusLoss);
    const bool want = settings.on(DesktopSetting::FullScreen);
    if (want != fullscreen) {
        window.set_fullscreen(want);
        fullscreen = want;
    }
}

// Seconds a frame may take at least: the chosen cap, or else the display's own rate, which
// vsync keeps by itself and the loop keeps when vsync is off. 0: as fast as it goes.
double frame_budget(World& world, const RunnerOptions& options, const Window& window, bool vsync) {
    if (!options.screenshot.empty()) return 0;
    int cap = world.system<DesktopSettings>().frame_cap();
    if (cap < 0) cap = vsync ? 0 : window.refresh_rate();
    return cap > 0 ? 1.0 / cap : 0;
}

// What --frame-stats prints: the spread of the real time between frames.
void print_frame_times(std::vector<float> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (float t : times) sum += t;
    const auto at = [&](double q) { return 1000 * times[std::min(times.size() - 1, std::size_t(q * times.size()))]; };
    const double mean = sum / times.size();
    std::printf("frame times: frames=%zu mean=%.2fms p50=%.2fms p95=%.2fms p99=%.2fms max=%.2fms fps=%.1f\n",
                times.size(), 1000 * mean, at(0.5), at(0.95), at(0.99), 1000 * times.back(), 1 / mean);
}

// Everything a running window keeps between frames. In a browser the page calls frame() at
// each display refresh long after run_windowed has handed the loop over and returned, and the
// stack it ran on is reused by then, so the session lives on the heap.
class WindowedSession {
public:
    explicit WindowedSession(const RunnerOptions& options) : options_(options) {}

    // Opens the window and loads the game: -1 when ready, else the exit code.
    int start();
    // One frame: -1 while the run goes on, then its exit code.
    int frame();
    void print_stats() { if (options_.frame_stats) print_frame_times(std::move(frame_times_)); }

private:
    using clock = std::chrono::steady_clock;
    int take_screenshot_if_due();
    void keep_to(double budget);

    RunnerOptions options_;  // a copy: the caller's is gone when a browser runs the frames
    std::unique_ptr<Window> window_;
    std::unique_ptr<HeadlessRunner> runner_;
    World* world_ = nullptr;
    SceneRenderer* renderer_ = nullptr;
    PoseBlend* blend_ = nullptr;
    std::unique_ptr<WindowInput> input_;
    // The game's own target_frame_rate is a phone's battery setting; at a desk the player's
    // cap and vsync decide.
    bool fullscreen_ = false, vsync_ = false;
    std::vector<float> frame_times_;
    clock::time_point last_, deadline_;
};

int WindowedSession::start() {
    WindowOptions window_options;
    window_options.width = options_.width;
    window_options.height = options_.height;
    window_options.fullscreen = options_.fullscreen && !options_.windowed;
    window_options.vsync = false;  // the saved setting (or the run's flag) turns it on
    std::string error;
    window_ = Window::open(window_options, &error);
    if (!window_) {
        std::fprintf(stderr, "fernhollow: %s\n", error.c_str());
        return 3;
    }

    runner_ = std::make_unique<HeadlessRunner>(options_);
    const bool started = runner_->start([&](World& world) {
        Screen& screen = world.system<Screen>();
        screen.set_size(window_->drawable_width(), window_->drawable_height());
        screen.set_dpi(window_->dpi());
        use_sound_device(world);
    });
    if (!started) return 2;
    world_ = &runner_->world();
    renderer_ = &world_->add_system<SceneRenderer>();
    if (!renderer_->ok()) {
        std::fprintf(stderr, "fernhollow: %s\n", renderer_->error().c_str());
        return 3;
    }
    // A player at a desk: links open in the browser and shared text goes to the clipboard.
    world_->system<LinkOpener>().use_system_browser(open_in_system_browser);
    world_->system<Clipboard>().use_system_clipboard(copy_to_system_clipboard);
    input_ = std::make_unique<WindowInput>(*world_);
    fullscreen_ = window_options.fullscreen;
    blend_ = &world_->system<PoseBlend>();
    last_ = deadline_ = clock::now();
    return -1;
}

int WindowedSession::frame() {
    World& world = *world_;
    Window& window = *window_;
    WindowInput& input = *input_;
    SceneRenderer& renderer = *renderer_;
    follow_desk_settings(world, window, input, renderer, fullscreen_, vsync_, !options_.screenshot.empty());
    const double budget = frame_budget(world, options_, window, vsync_);
    window.pump(input);
    if (input.quit_requested() || world.system<Device>().quit_requested()) return 0;
    const auto now = clock::now();
    // A screenshot run steps the game as the headless runner does, 1/60 s a frame however
    // long the frame took to draw, so one seed gives one picture, frame for frame.
    const float dt = options_.screenshot.empty() ? std::chrono::duration<float>(now - last_).count() : 1.f / 60;
    last_ = now;
    // The first frames load the scenes; the figures are of play.
    if (options_.frame_stats && world.time().frame > 30) frame_times_.push_back(dt);
    input.gamepad().update(dt);
    // A screenshot late in a level need not draw the minutes before it: the game plays the
    // same undrawn, and the last second is drawn so the picture comes out of running frames.
    const Time& before = world.time();
    renderer.draw_in_frame = options_.screenshot.empty() || before.now >= options_.screenshot_at - 1 ||
                             before.real >= options_.screenshot_at - 1;
    runner_->frame(dt);
    input.follow_capture(window);
    if (renderer.draw_in_frame) {
        // Drawn where things are between the last step and the next, then put back.
        blend_->apply();
        renderer.present(window.drawable_width(), window.drawable_height());
        blend_->restore();
        window.swap();
    }
    if (const int code = take_screenshot_if_due(); code >= 0) return code;
    const Time& t = world.time();
    if (options_.frames >= 0 && t.frame >= static_cast<std::uint64_t>(options_.frames)) return 0;
    keep_to(budget);
    return -1;
}

// -1 when no picture is due yet; else the exit code once it is written (or not).
int WindowedSession::take_screenshot_if_due() {
    if (options_.screenshot.empty()) return -1;
    const Time& t = world_->time();
    // Game time, unless the game stands frozen (a start panel, a pause): then real time.
    const bool due = t.now >= options_.screenshot_at || (t.scale == 0 && t.real >= options_.screenshot_at);
    if (!due) return -1;
    const FrameImage shot = renderer_->read_frame();
    if (!write_png(options_.screenshot, shot)) {
        std::fprintf(stderr, "fernhollow: cannot write the screenshot %s\n", options_.screenshot.c_str());
        return 1;
    }
    if (!options_.creature_mask.empty() && !write_png(options_.creature_mask, creature_mask(*world_, *renderer_, shot))) {
        std::fprintf(stderr, "fernhollow: cannot write the creature mask %s\n", options_.creature_mask.c_str());
        return 1;
    }
    std::printf("screenshot %s frames=%llu game_seconds=%.3f real_seconds=%.3f\n", options_.screenshot.c_str(),
                static_cast<unsigned long long>(t.frame), t.now, t.real);
    return 0;
}

void WindowedSession::keep_to(double budget) {
#ifndef __EMSCRIPTEN__  // in a browser, the browser paces the frames
    if (budget <= 0) return;
    // Deadlines a budget apart, so the rate holds on average; one missed by a whole frame (a
    // load, a stall) starts the count again rather than racing to catch up.
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(budget));
    deadline_ += step;
    const auto after = clock::now();
    if (deadline_ < after - step) deadline_ = after;
    std::this_thread::sleep_until(deadline_);
#else
    (void)budget;
#endif
}

}  // namespace

int run_windowed(const RunnerOptions& options) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls a frame at each display refresh; the session is
    // never freed, as the page lives on until it is closed.
    static WindowedSession* session = nullptr;
    session = new WindowedSession(options);
    if (const int code = session->start(); code >= 0) return code;
    emscripten_set_main_loop([] {
        if (session->frame() >= 0) emscripten_cancel_main_loop();
    }, 0, 1);
    return 0;
#else
    WindowedSession session(options);
    if (const int code = session.start(); code >= 0) return code;
    int code = -1;
    while ((code = session.frame()) < 0) {
    }
    session.print_stats();
    return code;
#endif
}

}  // namespace fh
