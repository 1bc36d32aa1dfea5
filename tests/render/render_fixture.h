#pragma once
// One hidden window for the whole test program (a GL context is slow to make), and a world
// with a small screen and a renderer drawing into its own framebuffer. Tests that need GL
// skip when no display can be opened; run them under `xvfb-run -a` without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"

namespace fh::test {

inline Window* shared_window() {
    static std::string why;
    static std::unique_ptr<Window> window = [] {
        WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        o.vsync = false;
        return Window::open(o, &why);
    }();
    return window.get();
}

#define FH_NEED_DISPLAY()                                                   \
    do {                                                                    \
        if (!::fh::test::shared_window()) GTEST_SKIP() << "no display";     \
    } while (0)

struct RenderFixture : ::testing::Test {
    static constexpr int width = 320, height = 240;
    World world;
    std::unique_ptr<SceneRenderer> renderer;

    void SetUp() override {
        FH_NEED_DISPLAY();
        world.system<Screen>().set_size(width, height);
        renderer = std::make_unique<SceneRenderer>(world);
        ASSERT_TRUE(renderer->ok()) << renderer->error();
    }

    FrameImage draw() {
        renderer->render();
        return renderer->read_frame();
    }
};

// Colour channels as 0..1 floats.
inline vec3 pixel(const FrameImage& image, int x, int y) {
    const unsigned char* p = image.at(x, y);
    return vec3(p[0], p[1], p[2]) / 255.f;
}

}  // namespace fh::test
