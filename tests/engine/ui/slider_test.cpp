/*
 * Drives a slider with simulated touches and direct calls, and records what its listeners receive.
 * A touch is queued on the input and takes effect in the next frame, where the event system picks
 * the widget, selects it and lets it move its value. Each change then reaches two operations bound
 * by name and, in one test, a plain callback, so the recorded lists show both the values and the
 * number of notifications.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace fh;

namespace {

// Records calls in order, so a repeated or missing notification shows up as a different list or
// count.
struct ZoomProbe : Component {
    std::vector<float> zooms;
    int plain = 0;
    void set_zoom(float v) { zooms.push_back(v); }
    void changed() { ++plain; }
    // The names given here are the strings an EventBinding puts in its operation field.
    static void bind(Binding<ZoomProbe>& b) {
        b.op<&ZoomProbe::set_zoom>("set_zoom");
        b.op<&ZoomProbe::changed>("changed");
    }
};

struct SliderTest : test::UiFixture {
    // Members initialise in declaration order: the widget must exist before its Slider is fetched,
    // and the target before its probe.
    GameObject& slider_object = widget<Slider>("zoom_slider", {100, 100, 400, 40});
    Slider& slider = *slider_object.get_component<Slider>();
    GameObject& target = world.create_object("target");
    ZoomProbe& probe = target.add_component<ZoomProbe>();

    SliderTest() {
        slider.max_value = 10;
        // One operation takes the new value and the other takes nothing; both are called for the
        // same change.
        for (const char* op : {"set_zoom", "changed"}) {
            EventBinding b;
            b.target = target.ref();
            b.operation = op;
            slider.on_value_changed.push_back(b);
        }
    }
};

}  // namespace

TEST_F(SliderTest, TouchDragsTheValueAndSelectsTheSlider) {
    std::vector<float> heard;
    slider.add_listener([&](float v) { heard.push_back(v); });

    // The slider spans x from 100 to 500, so x = 400 is (400 - 100) / 400 = 0.75 of the range, or
    // 7.5.
    input.touch_down(0, {400, 120});
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    EXPECT_EQ(events().current_selected_game_object(), &slider_object);
    EXPECT_TRUE(events().is_pointer_over_ui(0));

    input.touch_move(0, {200, 300});  // off the slider: it still follows along its axis
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // Left of the slider's edge the fraction would be negative, so the value stops at 0.
    input.touch_move(0, {20, 300});
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.f);
    frame();  // stationary: no change, no call

    EXPECT_EQ(probe.zooms, (std::vector<float>{7.5f, 2.5f, 0.f}));
    EXPECT_EQ(probe.plain, 3);
    EXPECT_EQ(heard, probe.zooms);

    input.touch_up(0, {20, 300});
    frame();
    EXPECT_EQ(events().current_selected_game_object(), &slider_object);  // stays selected

    input.touch_down(1, {900, 600});  // a touch on nothing clears the selection
    frame();
    EXPECT_EQ(events().current_selected_game_object(), nullptr);
    EXPECT_FALSE(events().is_pointer_over_ui(1));
}

TEST_F(SliderTest, ValueIsKeptInRangeAndSetWithoutNotifyIsSilent) {
    slider.whole_numbers = true;
    slider.set_value(3.6f);
    EXPECT_EQ(slider.value(), 4.f);
    slider.set_value(42);
    EXPECT_EQ(slider.value(), 10.f);
    slider.set_value(10);  // unchanged: no call
    EXPECT_EQ(probe.zooms, (std::vector<float>{4.f, 10.f}));

    slider.set_value_without_notify(1);
    EXPECT_EQ(slider.value(), 1.f);
    // The value 1 lies a tenth of the way from 0 to 10.
    EXPECT_FLOAT_EQ(slider.normalized_value(), 0.1f);
    EXPECT_EQ(probe.zooms.size(), 2u);
}

TEST_F(SliderTest, NotInteractableIgnoresTouches) {
    slider.interactable = false;
    input.touch_down(0, {400, 120});
    frame();
    EXPECT_EQ(slider.value(), 0.f);
    EXPECT_EQ(events().current_selected_game_object(), nullptr);
    EXPECT_TRUE(events().is_pointer_over_ui(0));  // still over UI: aiming must ignore it
}
