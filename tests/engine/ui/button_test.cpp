/*
 * Sends touches through the UI to a Button and checks which bindings and listeners run, in what
 * order and how often. The fixture holds the button and a receiver component that records each
 * call with its argument. A touch takes effect only when a frame is run after it, so each test
 * alternates input and frames before it looks at the results. The later tests cover holding,
 * leaving the button, overlapping widgets and buttons that must not react.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace fh;

namespace {

// Each operation appends its argument to the list, so a test can check the number of calls, the
// type and the value together. The one without an argument appends an empty Value, so that its
// call is counted too.
struct UiReceiver : Component {
    std::vector<Value> calls;
    void nothing() { calls.emplace_back(); }
    void take_int(int v) { calls.emplace_back(v); }
    void take_float(float v) { calls.emplace_back(v); }
    void take_bool(bool v) { calls.emplace_back(v); }
    void take_string(std::string v) { calls.emplace_back(std::move(v)); }
    // The pointer is stored as an ObjectRef, the form in which the test gives its expected object.
    void take_object(GameObject* o) { calls.emplace_back(ObjectRef(o)); }
    static void bind(Binding<UiReceiver>& b) {
        b.op<&UiReceiver::nothing>("nothing");
        b.op<&UiReceiver::take_int>("take_int");
        b.op<&UiReceiver::take_float>("take_float");
        b.op<&UiReceiver::take_bool>("take_bool");
        b.op<&UiReceiver::take_string>("take_string");
        b.op<&UiReceiver::take_object>("take_object");
    }
};

}  // namespace

namespace fh {
FH_REGISTER_COMPONENT(UiReceiver);
}

namespace {

// Members are initialized in the order they are declared, so each object must stand above the
// reference taken from it.
struct ButtonTest : test::UiFixture {
    GameObject& target = world.create_object("target");
    UiReceiver& receiver = target.add_component<UiReceiver>();
    GameObject& button_object = widget<Button>("button", {100, 100, 200, 80});
    Button& button = *button_object.get_component<Button>();

    // Down and up each get a frame of their own, so the button sees a press and then a release.
    void tap(vec2 p) {
        input.touch_down(0, p);
        frame();
        input.touch_up(0, p);
        frame();
    }
};

}  // namespace

TEST_F(ButtonTest, DataBindingCallsItsOperationWithItsArgument) {
    struct Case {
        std::string operation;
        BindingArgument argument;
        Value expected;
    };
    const Case cases[] = {
        {"nothing", BindingArgument::None, {}},
        {"take_int", BindingArgument::Int, 7},
        {"take_float", BindingArgument::Float, 2.5f},
        {"take_bool", BindingArgument::Bool, true},
        {"take_string", BindingArgument::String, std::string("main_menu")},
        {"take_object", BindingArgument::Object, button_object.ref()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // As the scene loader fills it: every argument slot present, the kind picks one.
        EventBinding b;
        b.target = target.ref();
        b.component = "UiReceiver";
        b.operation = c.operation;
        b.argument = c.argument;
        b.int_argument = 7;
        b.float_argument = 2.5f;
        b.bool_argument = true;
        b.string_argument = "main_menu";
        b.object_argument = button_object.ref();
        button.on_click = {b};
        // All cases share one receiver, so the calls of the case before must go or the count of 1
        // below would fail.
        receiver.calls.clear();

        tap({150, 120});
        ASSERT_EQ(receiver.calls.size(), 1u);
        EXPECT_EQ(receiver.calls[0], c.expected);
    }
}

TEST_F(ButtonTest, BindingsRunBeforeListenersAndBadBindingsAreLoggedAndSkipped) {
    auto binding = [](ObjectRef to, std::string component, std::string operation) {
        EventBinding b;
        b.target = to;
        b.component = std::move(component);
        b.operation = std::move(operation);
        return b;
    };
    // With an empty component name any component of the target that declares the operation will
    // do; here that is the UiReceiver.
    EventBinding any_component = binding(target.ref(), "", "take_int");
    any_component.argument = BindingArgument::Int;
    any_component.int_argument = 3;
    // The three bad bindings come first, for a missing operation, a missing component and a
    // missing target. Each must log one line, and the good one behind them must still run.
    button.on_click = {binding(target.ref(), "", "no_such_operation"), binding(target.ref(), "NoSuchComponent", "nothing"),
                       binding({}, "", "nothing"), any_component};
    // No run here makes 99 calls, so the value means the listener did not run. A 1 means it ran
    // after the binding had made its call, and a 0 would mean it ran too early.
    std::size_t calls_seen_by_listener = 99;
    button.add_listener([&] { calls_seen_by_listener = receiver.calls.size(); });

    LogCapture log;
    tap({150, 120});
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0], Value(3));
    EXPECT_EQ(calls_seen_by_listener, 1u);
    EXPECT_EQ(log.lines().size(), 3u);

    button.remove_all_listeners();
    button.on_click.clear();
    calls_seen_by_listener = 99;
    tap({150, 120});
    EXPECT_EQ(calls_seen_by_listener, 99u);
}

TEST_F(ButtonTest, HeldButtonReadsPressedAndClicksOnceOnReleaseOverIt) {
    int clicks = 0;
    button.add_listener([&] { ++clicks; });

    // Touch id 4 is used in place of 0, so the queries have to go by the id and not assume the
    // first finger.
    input.touch_down(4, {150, 120});
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_TRUE(button.pressed());
        EXPECT_TRUE(events().is_pointer_over_ui(4));
    }
    input.touch_move(4, {180, 130});
    frame();
    EXPECT_TRUE(button.pressed());
    input.touch_up(4, {180, 130});
    frame();
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 1);
    // Two idle frames show that the release is not counted again.
    frame();
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events().current_selected_game_object(), &button_object);
}

TEST_F(ButtonTest, ReleasedOutsideDoesNotClick) {
    int clicks = 0;
    button.add_listener([&] { ++clicks; });
    input.touch_down(0, {150, 120});
    frame();
    // The button spans 100 to 300 across and 100 to 180 up, so this point is well outside it.
    input.touch_move(0, {600, 400});
    frame();
    EXPECT_TRUE(button.pressed());  // held, though the finger has left it
    EXPECT_FALSE(events().is_pointer_over_ui(0));
    // Where the touch began is remembered on its own, so it stays true after the finger has left
    // the UI.
    EXPECT_TRUE(events().touch_began_over_ui(0));
    input.touch_up(0, {600, 400});
    frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, OnlyALiveInteractableTopmostButtonTakesTheTouch) {
    int clicks = 0, top_clicks = 0;
    button.add_listener([&] { ++clicks; });
    // This button spans 250 to 350 and the first one 100 to 300, so they overlap between 250 and
    // 300. The tap at 270 falls on both, the taps at 150 only on the first.
    Button& top = *widget<Button>("top", {250, 100, 100, 80}).get_component<Button>();
    top.add_listener([&] { ++top_clicks; });
    // A label on the button passes its touches to it.
    GameObject& label = world.create_object("label", &button_object.transform());
    label.add_component<RectTransform>().stretch_to_parent();
    label.add_component<Text>();

    tap({270, 120});  // both cover it; the later sibling draws on top
    EXPECT_EQ(top_clicks, 1);
    EXPECT_EQ(clicks, 0);

    tap({150, 120});  // over the label
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    input.touch_down(0, {150, 120});
    frame();
    EXPECT_FALSE(button.pressed());
    input.touch_up(0, {150, 120});
    frame();
    EXPECT_EQ(clicks, 1);
    // The taps before had left a button selected; pressing one that is not interactable clears the
    // selection.
    EXPECT_EQ(events().current_selected_game_object(), nullptr);

    button.interactable = true;
    // The label has to be switched off as well, since a touch on it would be passed up to the
    // button and click it.
    button_object.get_component<Image>()->raycast_target = false;
    label.get_component<Text>()->raycast_target = false;
    tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events().is_pointer_over_ui(0));

    // The image takes touches again, so only the inactive object can be what stops the click.
    button_object.get_component<Image>()->raycast_target = true;
    button_object.set_active(false);
    tap({150, 120});
    EXPECT_EQ(clicks, 1);
}
