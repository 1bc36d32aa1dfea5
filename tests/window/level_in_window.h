#pragma once
// Level 1 run by the headless runner over a real 640 x 360 window's screen, for the window
// tests that drive frames themselves.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"

namespace fh {

// Null when there is no display or no window can be opened (the test then skips).
inline std::unique_ptr<Window> open_test_window() {
    if (!std::getenv("DISPLAY")) return nullptr;
    WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.vsync = false;
    return Window::open(wo);
}

inline RunnerOptions level_one_in(const std::filesystem::path& dir) {
    RunnerOptions o;
    o.level = 1;
    o.quiet = true;
    o.profile_dir = (dir / "profile").string();
    return o;
}

// Gives the runtime the window's size before the first scene loads, then `more`.
inline bool start_in_window(HeadlessRunner& runner, const Window& window,
                            const std::function<void(World&)>& more = {}) {
    return runner.start([&](World& w) {
        w.system<Screen>().set_size(window.drawable_width(), window.drawable_height());
        if (more) more(w);
    });
}

// As start_in_window, with the scene drawn into the window; null when the start failed. Drawn
// in low quality: what these tests look for (the HUD, flashes, effects) is the same without
// shadows and anti-aliasing, which the render tests prove on their own.
inline SceneRenderer* start_drawn_in_window(HeadlessRunner& runner, const Window& window) {
    SceneRenderer* renderer = nullptr;
    if (!start_in_window(runner, window, [&](World& w) { renderer = &w.add_system<SceneRenderer>(); })) return nullptr;
    renderer->quality = RenderQuality::Low;
    return renderer;
}

// Waits for the level's start control to come up through the menu's loading panel and taps
// it, as a finger would; false when it never showed.
inline bool tap_level_start(HeadlessRunner& runner) {
    World& world = runner.world();
    for (int i = 0; i < 180 && !world.find("/HUD/start_panel/start_button"); ++i) runner.frame();
    GameObject* start = world.find("/HUD/start_panel/start_button");
    return start && tap_element(world, *start, 1);
}

}  // namespace fh
