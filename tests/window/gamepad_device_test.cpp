// A controller plugged in as SDL sees one (a virtual device in SDL's controller layout): the
// window opens it and hands its sticks, triggers and buttons over in the game's terms.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/window.h"

namespace fh {
namespace {

struct Recorder : WindowEvents {
    std::vector<std::pair<GamepadAxis, float>> axes;
    std::vector<std::pair<GamepadButton, bool>> buttons;
    int removed = 0;
    void on_gamepad_axis(GamepadAxis a, float v) override { axes.emplace_back(a, v); }
    void on_gamepad_button(GamepadButton b, bool down) override { buttons.emplace_back(b, down); }
    void on_gamepad_removed() override { ++removed; }
};

TEST(GamepadDevice, TheWindowOpensAControllerAndReportsItsSticksTriggersAndButtons) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WindowOptions wo;
    wo.width = 320;
    wo.height = 180;
    wo.hidden = true;
    // A hidden window never has the focus; SDL keeps controller events from unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::unique_ptr<Window> window = Window::open(wo);
    if (!window) GTEST_SKIP() << "no window";
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* device = SDL_JoystickOpen(index);
    ASSERT_TRUE(device);
    Recorder events;
    window->pump(events);  // the window opens the new controller

    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_RIGHTY, -32768);  // pushed up
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    window->pump(events);

    const auto has_axis = [&](GamepadAxis a, float v) {
        for (const auto& [axis, value] : events.axes)
            if (axis == a && std::abs(value - v) < 0.01f) return true;
        return false;
    };
    EXPECT_TRUE(has_axis(GamepadAxis::RightY, 1.f));  // up is positive in the game
    EXPECT_TRUE(has_axis(GamepadAxis::RightTrigger, 1.f));
    ASSERT_FALSE(events.buttons.empty());
    EXPECT_EQ(events.buttons.back(), std::make_pair(GamepadButton::A, true));

    SDL_JoystickClose(device);
    SDL_JoystickDetachVirtual(index);
    window->pump(events);
    EXPECT_EQ(events.removed, 1);
}

}  // namespace
}  // namespace fh
