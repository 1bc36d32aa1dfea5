#pragma once
// A world with a 1280 x 720 screen, a canvas at scale 1 and helpers to place widgets by
// their pixel rectangle and to drive fingers a frame at a time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace fh::test {

struct UiFixture : ::testing::Test {
    World world;
    Input& input = world.system<Input>();
    GameObject& canvas = make_canvas();

    GameObject& make_canvas() {
        world.system<Screen>().set_size(1280, 720);
        GameObject& o = world.create_object("Canvas");
        o.add_component<Canvas>();
        o.add_component<RectTransform>();
        return o;
    }

    // A widget with an image covering `r` (pixels from the bottom-left), under the canvas
    // unless a parent is given.
    template <class W = Image>
    GameObject& widget(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = world.create_object(name, &(parent ? *parent : canvas).transform());
        auto& rect = o.add_component<RectTransform>();
        rect.anchor_min = rect.anchor_max = rect.pivot = vec2(0);
        rect.anchored_position = r.min();
        rect.size_delta = r.size();
        if (!o.get_component<Image>()) o.add_component<Image>();
        if constexpr (!std::is_same_v<W, Image>) o.add_component<W>();
        return o;
    }

    EventSystem& events() { return world.system<EventSystem>(); }
    void frame() { world.step(1 / 60.f); }
};

}  // namespace fh::test
