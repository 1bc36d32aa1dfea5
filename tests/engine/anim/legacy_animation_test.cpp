/*
 * Steps a small World at fixed time steps and checks how LegacyAnimation plays, fades, stops and
 * times its clips, fires their events and poses the object. Clips are built by the clip() and
 * event() helpers and reach the component through add_clip(), or through its clips field before
 * set-up runs. ClipEvents sits on the same object as the animation and writes down the calls it
 * gets, so tests can compare their number, order and arguments. Clips advance with World::step, so
 * the expected values follow from step count, time scale and clip speed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace fh;

namespace {

// Records the animation events it receives, with their arguments.
struct ClipEvents : Component {
    // One entry per call, in firing order. Floats go through std::to_string, so 2.5 is stored as
    // "scale 2.500000" and expectations must spell it that way.
    std::vector<std::string> calls;
    void footstep() { calls.push_back("footstep"); }
    void count(int n) { calls.push_back("count " + std::to_string(n)); }
    void scale(float f) { calls.push_back("scale " + std::to_string(f)); }
    void say(std::string s) { calls.push_back("say " + s); }
    static void bind(Binding<ClipEvents>& b) {
        b.op<&ClipEvents::footstep>("footstep");
        b.op<&ClipEvents::count>("count");
        b.op<&ClipEvents::scale>("scale");
        b.op<&ClipEvents::say>("say");
    }
};

AnimationClip clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
}

AnimationEvent event(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return e;
}

// Members initialise from top to bottom, so the world must stay first and the object before the
// component. The component starts without clips; the tests add theirs afterwards.
struct LegacyAnimationTest : ::testing::Test {
    World world;
    GameObject& object = world.create_object("gun");
    LegacyAnimation& anim = object.add_component<LegacyAnimation>();

    // Adding 0.5 before the cast rounds to the nearest whole step; plain truncation could lose a
    // step when the float quotient lands just below an integer.
    void run(float seconds, float dt = 0.1f) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) world.step(dt);
    }
};

TEST_F(LegacyAnimationTest, CrossFadeStopsTheOthersOnceFadedAndAOnceClipStopsAtItsEnd) {
    anim.add_clip(clip("Idle", 1, true));
    anim.add_clip(clip("Bolt", 1, false));
    anim.play("Idle");
    run(0.2f);

    ASSERT_TRUE(anim.cross_fade("Bolt", 0.5f));
    run(0.2f);
    EXPECT_TRUE(anim.is_playing("Idle"));
    // The fade is linear: 0.2 s of a 0.5 s fade gives Bolt 0.4 and leaves Idle 0.6.
    EXPECT_NEAR(anim.state("Idle")->weight(), 0.6f, 1e-4f);
    EXPECT_NEAR(anim.state("Bolt")->weight(), 0.4f, 1e-4f);
    // Now 0.6 s in, past the 0.5 s fade, so Idle has been stopped while Bolt stands at 0.6 of its
    // 1 s length.
    run(0.4f);
    EXPECT_FALSE(anim.is_playing("Idle"));
    EXPECT_TRUE(anim.is_playing("Bolt"));
    EXPECT_NEAR(anim.state("Bolt")->normalized_time(), 0.6f, 1e-4f);

    // Brings Bolt to 1.1 s, beyond its length of 1, so it ends by itself.
    run(0.5f);
    EXPECT_FALSE(anim.is_playing("Bolt"));
    EXPECT_FALSE(anim.is_playing());
    EXPECT_FLOAT_EQ(anim.state("Bolt")->normalized_time(), 1);  // readers see it complete

    // Without stopping the others, both play on.
    anim.play("Idle");
    anim.cross_fade("Bolt", 0.2f, false);
    run(0.5f);
    EXPECT_TRUE(anim.is_playing("Idle"));
    EXPECT_TRUE(anim.is_playing("Bolt"));
}

TEST_F(LegacyAnimationTest, PlayStopsTheOthersAndRestartsOnlyAStoppedClip) {
    anim.add_clip(clip("Idle", 1, true));
    anim.add_clip(clip("Shoot", 1, false));
    anim.play("Shoot");
    run(0.3f);
    anim.play("Shoot");
    // Playing a clip that is already running does not rewind it, so the 0.3 s stays.
    EXPECT_NEAR(anim.state("Shoot")->normalized_time(), 0.3f, 1e-4f);
    anim.play("Idle");
    EXPECT_FALSE(anim.is_playing("Shoot"));
    // A clip stopped by another one goes back to 0, unlike one that ran to its end, which keeps
    // reading 1.
    EXPECT_FLOAT_EQ(anim.state("Shoot")->normalized_time(), 0);
    anim.stop();
    anim.play("Shoot");
    EXPECT_TRUE(anim.is_playing("Shoot"));
    LogCapture log;
    EXPECT_FALSE(anim.play("Nope"));
    EXPECT_TRUE(log.contains("no clip 'Nope'"));

    // Speed multiplies scaled game time: nothing moves at scale 0, then 0.3 s at speed 2 gives 0.6
    // s.
    anim.state("Shoot")->speed = 2;
    world.time().scale = 0;
    run(0.3f);
    EXPECT_FLOAT_EQ(anim.state("Shoot")->time(), 0);
    world.time().scale = 1;
    run(0.3f);
    EXPECT_NEAR(anim.state("Shoot")->time(), 0.6f, 1e-4f);
    anim.state("Shoot")->set_normalized_time(0.9f);
    EXPECT_NEAR(anim.state("Shoot")->time(), 0.9f, 1e-4f);
}

TEST(LegacyAnimationData, DefaultClipStartsOnlyWhenAskedAndBadClipsStopSetUp) {
    for (bool automatic : {true, false}) {
        World world;
        GameObject& object = world.create_object("gun");
        // Set-up of a component added inside a batch waits for end_batch(), which leaves room to
        // fill in its fields first. Without the batch, the default clip would be set too late to
        // start automatically.
        world.begin_batch();
        auto& anim = object.add_component<LegacyAnimation>();
        anim.clips = {clip("Idle", 1, true), clip("Reload", 2, false)};
        anim.clip = "Idle";
        anim.play_automatically = automatic;
        world.end_batch();
        EXPECT_EQ(anim.is_playing("Idle"), automatic);
        EXPECT_TRUE(anim.has_clip("Reload"));
    }

    World world;
    GameObject& object = world.create_object("gun");
    world.begin_batch();
    auto& anim = object.add_component<LegacyAnimation>();
    anim.clips = {clip("Idle", 0, true)};
    try {
        // The set-up error comes out of end_batch(), and its text names the component, the object
        // path and the clip.
        world.end_batch();
        ADD_FAILURE() << "accepted a clip of length 0";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "LegacyAnimation on /gun: clip 'Idle': length must be greater than 0");
    }
}

// An event's time is a fraction of the clip length, so 1 is the end of a clip however long it is.
// Each case plays a clip for a number of frames and counts the calls.
TEST_F(LegacyAnimationTest, EventFiresOncePerPass) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        float time;
        float dt;
        int frames;
        std::size_t fired;
    };
    // Traced for the loops: 10 steps of 0.1 s cover two 0.5 s cycles, so 2 calls; one 0.3 s step
    // covers three 0.1 s cycles, so 3 calls; 9 steps reach 0.9 s, which takes in the starts at 0
    // and 0.5 s but not the one at 1.0 s.
    const Case cases[] = {
        {"once, small steps", 1, false, 0.5f, 0.1f, 20, 1},
        {"once, one step over it", 0.2f, false, 0.5f, 1 / 3.f, 3, 1},
        {"once, at the end", 0.5f, false, 1, 0.1f, 10, 1},
        {"once, at the start", 0.5f, false, 0, 0.1f, 10, 1},
        {"loop, two cycles", 0.5f, true, 0.5f, 0.1f, 10, 2},
        {"loop, steps longer than the clip", 0.1f, true, 0.5f, 0.3f, 1, 3},
        {"loop, at the start of each cycle", 0.5f, true, 0, 0.1f, 9, 2},
    };
    auto& receiver = object.add_component<ClipEvents>();
    for (const Case& c : cases) {
        // The clip name is reused in each case, so the previous run is stopped and its calls
        // cleared before the new clip goes in.
        anim.stop();
        receiver.calls.clear();
        anim.add_clip(clip("walk", c.length, c.loop, {event(c.time, "footstep")}));
        anim.play("walk");
        for (int i = 0; i < c.frames; ++i) world.step(c.dt);
        EXPECT_EQ(receiver.calls.size(), c.fired) << c.what;
        // With time frozen, a clip resting exactly on an event must not fire it again on each
        // step.
        world.time().scale = 0;
        run(0.5f);
        world.time().scale = 1;
        EXPECT_EQ(receiver.calls.size(), c.fired) << c.what << ", standing still";
    }
}

TEST_F(LegacyAnimationTest, EventsPassedInOneStepFireInTimeOrderWithTheirArguments) {
    auto& receiver = object.add_component<ClipEvents>();
    // Listed out of time order on purpose, and the 1/3 s step runs past the whole 0.2 s clip, so
    // the firing order has to come from the event times.
    AnimationEvent late = event(0.75f, "say"), early = event(0.25f, "count"), middle = event(0.5f, "scale");
    late.string_parameter = "done";
    early.int_parameter = 7;
    middle.float_parameter = 2.5f;
    // ClipEvents binds no "nobody_listens". That event falls at 0.6, before "say" at 0.75, so the
    // test also shows that an event without a receiver does not hold up later ones.
    anim.add_clip(clip("fire", 0.2f, false, {late, early, middle, event(0.6f, "nobody_listens")}));
    anim.play("fire");
    world.step(1 / 3.f);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"count 7", "scale 2.500000", "say done"}));
}

}  // namespace

namespace {

// A camera swing keyed on x and yaw: the clip poses the object as it plays, leaves the axes it
// does not key alone, and holds its last pose once it has ended.
TEST_F(LegacyAnimationTest, AClipThatKeysTheTransformPosesTheObjectWhileItPlays) {
    // The x of 5 differs from the curve's values, which shows that a keyed axis is replaced and
    // not added to.
    object.transform().set_local_position({5, 2, -1});
    AnimationClip swing = clip("swing", 2, false);
    swing.local_position.x.keys = {{0, 0, 1, 1}, {2, 2, 1, 1}};  // a straight line 0 -> 2
    // Flat slopes at both keys make the curve symmetric about its middle, hence 45 degrees after 1
    // s of 2.
    swing.local_euler_angles.y.keys = {{0, 0, 0, 0}, {2, 90, 0, 0}};
    anim.add_clip(swing);
    anim.play("swing");
    run(1);
    EXPECT_NEAR(object.transform().local_position().x, 1, 1e-3);
    EXPECT_FLOAT_EQ(object.transform().local_position().y, 2) << "an axis without keys is left alone";
    EXPECT_FLOAT_EQ(object.transform().local_position().z, -1);
    EXPECT_NEAR(object.transform().local_euler_angles().y, 45, 0.5);
    // Three seconds in total, one past the end, so these are the held values of the last keys.
    run(2);
    EXPECT_NEAR(object.transform().local_position().x, 2, 1e-3);
    EXPECT_NEAR(object.transform().local_euler_angles().y, 90, 0.5);
    anim.stop();
    object.transform().set_local_position({7, 0, 0});
    run(0.5f);
    EXPECT_FLOAT_EQ(object.transform().local_position().x, 7) << "a stopped clip poses nothing";
}

}  // namespace
