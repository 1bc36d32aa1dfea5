/*
 * Checks how raw touch, key and mouse events become per-frame state. Events only queue up when
 * they are reported; a world step then applies them, so the tests report, step and read in that
 * order. Began, Ended and the key edges each last one frame, even when down and up arrive
 * together. The last test looks at touches from fixed steps, which don't line up with frames, and
 * requires that drag movement is neither lost nor counted twice.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace fh;

namespace {

constexpr float frame = 1 / 60.f;

struct InputTest : ::testing::Test {
    World world;
    Input& input = world.system<Input>();
};

}  // namespace

TEST_F(InputTest, TouchGoesThroughItsPhasesAndEndedIsReportedOnce) {
    input.touch_down(3, {100, 50});
    world.step(frame);
    ASSERT_EQ(input.touch_count(), 1);
    // The argument of touch() is a position in the current list; the finger's own number is a
    // separate field.
    EXPECT_EQ(input.touch(0).finger_id, 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).delta_position, vec2(0));

    input.touch_move(3, {110, 45});
    input.touch_move(3, {130, 40});
    world.step(frame);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).position, vec2(130, 40));
    EXPECT_EQ(input.touch(0).delta_position, vec2(30, -10));  // both moves of the frame
    EXPECT_EQ(input.touch(0).start_position, vec2(100, 50));

    world.step(frame);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(0).delta_position, vec2(0));

    input.touch_up(3, {130, 40});
    world.step(frame);
    // A lifted touch stays in the list for one more frame so that readers can see it end.
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);

    world.step(frame);
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
    input.touch_down(0, {1, 1});
    input.key_down("escape");
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_FALSE(input.get_key("escape"));
    world.step(frame);
    EXPECT_EQ(input.touch_count(), 1);
    EXPECT_TRUE(input.get_key("escape"));
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenDownThenUp) {
    input.touch_down(1, {5, 5});
    // Down and up are both queued before any step. The up is held back a frame, or the tap would
    // be over before a reader could see it.
    input.touch_up(1, {5, 5});
    input.key_down("space");
    input.key_up("space");

    world.step(frame);
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.get_key_down("space"));
    // The key reads as held in this frame although its up has already been reported.
    EXPECT_TRUE(input.get_key("space"));
    EXPECT_FALSE(input.get_key_up("space"));

    world.step(frame);
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(input.get_key_down("space"));
    EXPECT_FALSE(input.get_key("space"));
    EXPECT_TRUE(input.get_key_up("space"));

    world.step(frame);
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_FALSE(input.get_key_up("space"));
}

TEST_F(InputTest, KeyDownAndUpLastOneFrameEach) {
    input.key_down("a");
    world.step(frame);
    EXPECT_TRUE(input.get_key_down("a"));
    world.step(frame);
    EXPECT_FALSE(input.get_key_down("a"));
    // Only the edge has passed; the key is still held until its up is applied.
    EXPECT_TRUE(input.get_key("a"));
    EXPECT_FALSE(input.get_key("b"));
    input.key_up("a");
    world.step(frame);
    EXPECT_TRUE(input.get_key_up("a"));
    EXPECT_FALSE(input.get_key("a"));
}

TEST_F(InputTest, MouseDrivesATouchByDefault) {
    input.mouse_move({10, 20});
    input.mouse_down(0);
    world.step(frame);
    EXPECT_TRUE(input.get_mouse_button_down(0));
    // Looked up by finger number, since the mouse takes its place in the same list as real
    // touches. The pointer is fetched anew after later steps instead of being kept.
    const Touch* t = input.find_touch(Input::mouse_finger);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    EXPECT_EQ(t->position, vec2(10, 20));

    input.mouse_move({15, 20});
    world.step(frame);
    EXPECT_EQ(input.find_touch(Input::mouse_finger)->delta_position, vec2(5, 0));

    input.mouse_up(0);
    world.step(frame);
    EXPECT_TRUE(input.get_mouse_button_up(0));
    EXPECT_EQ(input.find_touch(Input::mouse_finger)->phase, TouchPhase::Ended);

    // The ended touch from the last frame is still listed here, and the steps below let it drop
    // out. From now on the button is tracked without making a touch.
    input.set_mouse_as_touch(false);
    input.mouse_down(0);
    world.step(frame);
    world.step(frame);
    EXPECT_TRUE(input.get_mouse_button(0));
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputTest, TouchIndexOutOfRangeLogsAndReadsCanceled) {
    LogCapture log;
    // The list is empty, so even index 0 is out of range. The caller gets a Canceled touch to
    // read, and one log line.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(log.lines().size(), 1u);
}

namespace {

// Sums the movement a fixed-step reader sees, the way a look controller reads drags.
struct StepReader : Component {
    vec2 seen{0};
    int steps = 0;
    void fixed_update() {
        ++steps;
        // Reads the same input object as frame code does, but perhaps several times in a frame or
        // not at all.
        const Input& in = world().system<Input>();
        for (const Touch& t : in.touches())
            if (t.phase == TouchPhase::Moved) seen += t.delta_position;
    }
};

}  // namespace

TEST_F(InputTest, FixedStepReadersSeeEveryDragOnceAtAnyFrameRateAndTimeScale) {
    struct Case {
        float frame_time, scale;
    };
    // 60 fps gives a frame without a step now and then; 30 fps gives frames with two steps;
    // slow motion gives one step in several frames.
    for (const Case c : {Case{1 / 60.f, 1}, Case{1 / 30.f, 1}, Case{1 / 60.f, 0.2f}, Case{1 / 144.f, 0.5f}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frame_time) + " scale " + std::to_string(c.scale));
        World w;
        Input& in = w.system<Input>();
        w.time().scale = c.scale;
        auto& reader = w.create_object("reader").add_component<StepReader>();
        in.touch_down(1, {0, 0});
        // Gives the touch a frame of its own to begin in, so its first move isn't folded into
        // Began, which the reader doesn't count.
        w.step(c.frame_time);
        vec2 at{0};
        for (int i = 0; i < 90; ++i) {
            at += vec2(3, -1);
            in.touch_move(1, at);
            w.step(c.frame_time);
        }
        in.touch_up(1, at);
        // Lets late steps catch up. At 60 fps and scale 0.2 a frame adds a sixtieth of 0.2 s, so a
        // 0.02 s step comes only every sixth frame, and the last movement may still be waiting.
        for (int i = 0; i < 30; ++i) w.step(c.frame_time);
        ASSERT_GT(reader.steps, 0);
        // 90 moves of (3, -1) add up to (270, -90). Whole numbers this small are exact in floats,
        // so the comparison needs no tolerance.
        EXPECT_EQ(reader.seen, vec2(270, -90));
        EXPECT_EQ(in.touch_count(), 0) << "frame readers still see the touch end";
    }
}
