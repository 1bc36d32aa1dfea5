#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"

using namespace fh;

namespace {

// A shop laid out in 1280 x 800 units and stretched to the screen, as the legacy shop does.
struct ShopProbe : Component {
    Rect buy{100, 100, 200, 100};
    int buy_clicks = 0;
    int overlapping_clicks = 0;
    void on_gui() {
        Gui& gui = world().system<Gui>();
        const Screen& screen = world().system<Screen>();
        gui.matrix = glm::scale(mat4(1), vec3(screen.width() / 1280.f, screen.height() / 800.f, 1));
        gui.draw_texture({0, 0, 1280, 800}, "store_bg");
        if (gui.button(buy, "", GuiStyle{})) ++buy_clicks;
        if (gui.button(buy, "", GuiStyle{})) ++overlapping_clicks;
    }
};

struct GuiTest : ::testing::Test {
    World world;
    Input& input = world.system<Input>();
    ShopProbe* shop = nullptr;

    GuiTest() {
        world.system<Screen>().set_size(2560, 1600);  // the shop's rectangles double
        shop = &world.create_object("shop").add_component<ShopProbe>();
    }
    void frame() { world.step(1 / 60.f); }
    // A point given from the top-left, as the GUI counts, in the touch space (bottom-left).
    static vec2 at(float x, float y) { return {x, 1600 - y}; }
};

}  // namespace

TEST_F(GuiTest, ButtonIsClickedThroughItsScaledRectangle) {
    input.touch_down(0, at(500, 350));  // inside (200, 200)-(600, 400) but outside the unscaled rect
    frame();
    EXPECT_EQ(shop->buy_clicks, 0);
    input.touch_up(0, at(450, 300));
    frame();
    EXPECT_EQ(shop->buy_clicks, 1);
    EXPECT_EQ(shop->overlapping_clicks, 0);  // the first button took the lift
    frame();
    EXPECT_EQ(shop->buy_clicks, 1);

    input.touch_down(0, at(150, 150));  // inside the unscaled rect only
    frame();
    input.touch_up(0, at(150, 150));
    frame();
    EXPECT_EQ(shop->buy_clicks, 1);

    input.touch_down(0, at(300, 300));  // pressed inside, lifted outside
    frame();
    input.touch_up(0, at(700, 300));
    frame();
    EXPECT_EQ(shop->buy_clicks, 1);
}

TEST_F(GuiTest, PassRecordsCommandsInPixelsAndReplacesThemEachFrame) {
    input.touch_down(0, at(300, 300));
    frame();
    Gui& gui = world.system<Gui>();
    ASSERT_EQ(gui.commands().size(), 3u);
    EXPECT_EQ(gui.commands()[0].kind, GuiCommandKind::Texture);
    EXPECT_EQ(gui.commands()[0].rect, (Rect{0, 0, 2560, 1600}));
    EXPECT_EQ(gui.commands()[1].kind, GuiCommandKind::Button);
    EXPECT_EQ(gui.commands()[1].rect, (Rect{200, 200, 400, 200}));
    EXPECT_TRUE(gui.commands()[1].active);
    frame();
    EXPECT_EQ(gui.commands().size(), 3u);
}
