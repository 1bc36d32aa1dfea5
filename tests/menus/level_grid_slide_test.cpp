// The level grid's strip as a player sees it: shown, it glides so that the newest level comes
// to the first column's place; a finger drags it, and a drag never presses the button it
// began on.
#include <gtest/gtest.h>

#include "menu_scene.h"

namespace fh::menu_test {
namespace {

class LevelGridSlide : public MenuScene {
protected:
    void open_grid(int unlocked, int chapter) {
        prefs().set_int("levels_unlocked", unlocked);
        load();
        open_chapters();
        open_chapter(chapter);
    }
    float x_of(const std::string& path) {
        const auto at = screen_centre(world, path);
        EXPECT_TRUE(at) << path;
        return at ? at->x : 0.f;
    }
    // How far the strip has moved left of where it rests: its first entry rests on `com1`.
    float travel() { return x_of("/Canvas/level_selection_panel/com1") - x_of(entry(1)); }
    // Where entry I lies from the first, the way the slide measures it.
    float offset_of(int i) { return x_of(entry(i)) - x_of(entry(1)); }
    static std::string entry(int i) { return "/Canvas/level_selection_panel/grid/level_" + std::to_string(i); }

    Input& input() { return world.system<Input>(); }
};

TEST_F(LevelGridSlide, TheNewestLevelOfTheChapterShownGlidesToTheFirstColumnAndRestsAtNinetyFivePercent) {
    struct Case {
        int unlocked, chapter, entry;
    };
    // Past the chapter shown, the slide aims at its first entry: nothing moves.
    for (const Case& c : {Case{1, 1, 1}, Case{15, 1, 15}, Case{21, 1, 21}, Case{22, 1, 1}, Case{25, 2, 4}}) {
        SCOPED_TRACE("levels_unlocked " + std::to_string(c.unlocked) + ", chapter " + std::to_string(c.chapter));
        open_grid(c.unlocked, c.chapter);
        const float distance = offset_of(c.entry);
        std::vector<float> seen;
        for (int f = 0; f < 30; ++f) {
            seen.push_back(travel());
            step();
        }
        for (std::size_t f = 1; f < seen.size(); ++f) EXPECT_GE(seen[f], seen[f - 1] - 0.01f) << "frame " << f;
        EXPECT_NEAR(travel(), 0.95f * distance, 0.5f);
        const float x = x_of(entry(c.entry));
        EXPECT_GT(x, 0.f);
        EXPECT_LT(x, static_cast<float>(world.system<Screen>().width())) << "the newest level is on screen";
    }
}

TEST_F(LevelGridSlide, ADragStopsTheSlideMovesTheStripWithTheFingerAndPressesNothing) {
    open_grid(15, 1);
    step(5);
    const auto start = screen_centre(world, level_button(3));
    ASSERT_TRUE(start);
    drag(4, *start, {0, 0}, 0);
    const float before = x_of(level_button(3));
    for (int m = 1; m <= 4; ++m) {
        input().touch_move(4, *start + vec2(-30.f * static_cast<float>(m), 5));
        step();
    }
    EXPECT_NEAR(x_of(level_button(3)), before - 120, 0.5f) << "the strip follows the finger across, not up";
    const float held = travel();
    input().touch_up(4, *start + vec2(-120, 5));
    step(30);
    EXPECT_NEAR(travel(), held, 0.01f) << "the slide does not take up again";
    EXPECT_FALSE(shown("/Canvas/loading_panel")) << "the drag began on level 3 but pressed nothing";

    // The finger takes the strip back to the start and no further; a tap then plays.
    const vec2 middle(static_cast<float>(world.system<Screen>().width()) / 2, start->y);
    drag(5, middle, {3000, 0}, 6);
    input().touch_up(5, middle + vec2(3000, 0));
    step(2);
    EXPECT_NEAR(travel(), 0.f, 0.01f);
    tap(level_button(2));
    EXPECT_TRUE(shown("/Canvas/loading_panel"));
}

TEST_F(LevelGridSlide, LeavingTheGridPutsTheStripBackAndComingBackSlidesAgain) {
    open_grid(12, 1);
    step(30);
    const float slid = travel();
    ASSERT_GT(slid, 100.f);
    tap("/Canvas/level_selection_panel/back_button");
    open_chapter(1);
    EXPECT_LT(travel(), 0.1f * slid) << "shown again, the strip starts from where it rests";
    step(30);
    EXPECT_NEAR(travel(), slid, 0.5f);

    // A drag is kept between the start of the strip and its last level at the first column.
    const auto from = screen_centre(world, level_button(12));
    drag(6, *from, {-5000, 0}, 6);
    input().touch_up(6, *from + vec2(-5000, 0));
    step(2);
    EXPECT_NEAR(travel(), offset_of(21), 0.5f);
}

}  // namespace
}  // namespace fh::menu_test
