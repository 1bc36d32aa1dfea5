/*
 * Resizes the screen and compares pixel rectangles to check canvas scaling and widget placement.
 * Offsets and sizes are given in canvas units, which the canvas scale turns into pixels.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace fh;

namespace {

struct LayoutTest : test::UiFixture {};

}  // namespace

TEST_F(LayoutTest, CanvasScalesWithTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // Match 0 scales by width and 1 by height, against 1280 x 720. Between them the two ratios
    // blend as powers: 2560 x 720 at 0.5 gives sqrt(2 * 1), not the average 1.5.
    const Case cases[] = {
        {1280, 720, 0, 1},  {2560, 1440, 0, 2},    {2560, 720, 0, 2},
        {2560, 720, 1, 1},  {2560, 720, 0.5f, 1.41421356f},
    };
    Canvas& c = *canvas.get_component<Canvas>();
    for (const Case& k : cases) {
        world.system<Screen>().set_size(k.width, k.height);
        c.match_width_or_height = k.match;
        EXPECT_NEAR(c.scale_factor(), k.scale, 1e-5f) << k.width << "x" << k.height << " match " << k.match;
    }
}

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndParent) {
    world.system<Screen>().set_size(2560, 1440);  // canvas scale 2

    GameObject& corner = world.create_object("corner", &canvas.transform());
    auto& c = corner.add_component<RectTransform>();
    c.anchor_min = c.anchor_max = c.pivot = vec2(1, 1);  // top-right
    c.anchored_position = {-10, -10};
    c.size_delta = {100, 50};
    // In units the pivot is at (1270, 710); taking off the size leaves (1170, 660), doubled for
    // pixels.
    EXPECT_EQ(c.screen_rect(), (Rect{2340, 1320, 200, 100}));

    GameObject& inset = world.create_object("inset", &corner.transform());
    auto& i = inset.add_component<RectTransform>();
    i.stretch_to_parent();
    i.size_delta = {-20, -10};
    // When stretched, size_delta adds to the parent's size: 80 x 40 units, centred.
    EXPECT_EQ(i.screen_rect(), (Rect{2360, 1330, 160, 80}));

    // Moving and scaling the object through its transform moves and scales the widget.
    corner.transform().set_local_position({-50, 0, 0});
    corner.transform().set_local_scale({2, 2, 1});
    // The pivot moves left 50 units, so the right edge goes from 2540 to 2440 pixels, and the
    // doubled width grows leftwards from there.
    EXPECT_EQ(c.screen_rect(), (Rect{2040, 1220, 400, 200}));
    EXPECT_EQ(i.screen_rect(), (Rect{2080, 1240, 320, 160}));
}
