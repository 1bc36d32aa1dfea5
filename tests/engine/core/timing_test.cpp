/*
 * Checks everything that waits on a clock: routines, delayed calls, time scale, fixed steps and
 * the clamp on long frames. Waiter counts what happens to it, and the fixture's run() steps the
 * world at 60 frames a second, so the tests can speak in seconds. The chosen durations stop a
 * little past or well short of a deadline, so rounding in the clocks can't change a count.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fh {
namespace {

constexpr float frame = 1 / 60.f;

struct Waiter : Component {
    int game_steps = 0, real_steps = 0, pings = 0, frames = 0;
    bool flag = false;
    int until_done = 0;

    static void bind(Binding<Waiter>& b) { b.op<&Waiter::ping>("ping"); }
    void ping() { ++pings; }

    // Never returns by itself. It ends only when something stops it, such as disabling the
    // component or destroying the object.
    Routine game_clock() {
        for (;;) {
            co_await wait_seconds(1);
            ++game_steps;
        }
    }
    Routine real_clock() {
        for (;;) {
            co_await wait_real(1);
            ++real_steps;
        }
    }
    Routine counter() {
        for (;;) {
            co_await next_frame();
            ++frames;
        }
    }
    Routine until_flag() {
        // The condition captures this, so the component has to outlive the wait.
        co_await wait_until([this] { return flag; });
        ++until_done;
    }
    Routine parent() {
        // Waits for the whole child routine, so until_done rises only after the child has counted
        // its frame.
        co_await counter_child();
        ++until_done;
    }
    Routine counter_child() {
        co_await wait_seconds(0.5f);
        ++frames;
    }
};

struct Timing : ::testing::Test {
    World world;
    GameObject& object = world.create_object("w");
    Waiter& w = object.add_component<Waiter>();
    void run(float seconds) {
        // Adding a half rounds to the nearest frame: 1.05 s gives 63 steps, and a product just
        // under a whole number doesn't lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.step(frame);
    }
};

TEST_F(Timing, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    w.start_routine(w.game_clock());
    w.start_routine(w.real_clock());
    w.invoke("ping", 1.5f);
    run(1.05f);
    EXPECT_EQ(w.game_steps, 1);
    EXPECT_EQ(w.real_steps, 1);

    world.time().scale = 0;
    run(3);
    EXPECT_EQ(w.game_steps, 1) << "game-time waits stand still";
    EXPECT_EQ(w.pings, 0) << "delayed calls stand still";
    // Real time has reached 1.05 + 3 = 4.05 s, so four waits of one second are over.
    EXPECT_EQ(w.real_steps, 4) << "real-time waits go on";

    world.time().scale = 1;
    run(1);
    EXPECT_EQ(w.game_steps, 2);
    // Game time resumes from 1.05 s and reaches about 2.05 s, which passes both the ping due at
    // 1.5 s and the second game step at 2 s.
    EXPECT_EQ(w.pings, 1);
}

TEST_F(Timing, DelayedCallsRunOnceInOrderAndCanBeCancelled) {
    w.invoke("ping", 0.5f);
    w.invoke("ping", 1.0f);
    EXPECT_TRUE(w.is_invoking("ping"));
    run(0.6f);
    EXPECT_EQ(w.pings, 1);
    // The call due at 0.5 s has already run, so this drops the one due at 1.0 s.
    w.cancel_invoke("ping");
    EXPECT_FALSE(w.is_invoking("ping"));
    run(1);
    EXPECT_EQ(w.pings, 1);
}

TEST_F(Timing, ZeroDelayCallWaitsForTheNextFrame) {
    world.step(frame);
    w.invoke("ping", 0);
    EXPECT_EQ(w.pings, 0);
    world.step(frame);
    EXPECT_EQ(w.pings, 1);
}

TEST_F(Timing, DelayedCallOnADestroyedObjectIsDropped) {
    w.invoke("ping", 0.1f);
    Ref<Waiter> ref = &w;
    world.destroy(object);
    // The object goes at the end of the first frame, well before the call falls due at 0.1 s. An
    // empty scheduler shows that the call was removed, not merely skipped.
    run(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.scheduler().size(), 0u);
}

TEST_F(Timing, UnknownDelayedCallIsReported) {
    LogCapture log;
    w.invoke("no_such_thing", 1);
    EXPECT_TRUE(log.contains("no_such_thing"));
}

TEST_F(Timing, RoutinesStopWithTheirObjectAndComponent) {
    w.start_routine(w.counter());
    run(0.1f);
    const int seen = w.frames;
    EXPECT_GT(seen, 0);
    object.set_active(false);
    run(0.1f);
    EXPECT_EQ(w.frames, seen) << "deactivation stops routines";
    object.set_active(true);
    run(0.1f);
    EXPECT_EQ(w.frames, seen) << "they do not come back by themselves";

    w.start_routine(w.counter());
    // Here the count is read without a step in between: disabling stops the routine at once, while
    // destroy() below needs a step first.
    w.set_enabled(false);
    EXPECT_EQ(world.routines().count(), 0u) << "disabling stops routines";
    w.set_enabled(true);
    w.start_routine(w.counter());
    world.destroy(object);
    world.step(frame);
    EXPECT_EQ(world.routines().count(), 0u) << "destruction stops routines";
}

TEST_F(Timing, WaitUntilAndChildRoutines) {
    w.start_routine(w.until_flag());
    run(0.2f);
    EXPECT_EQ(w.until_done, 0);
    w.flag = true;
    world.step(frame);
    EXPECT_EQ(w.until_done, 1);

    w.start_routine(w.parent());
    // The child waits 0.5 s: 0.4 s is too short, and the next 0.2 s takes it past the end.
    run(0.4f);
    EXPECT_EQ(w.until_done, 1) << "the parent waits for its child";
    run(0.2f);
    EXPECT_EQ(w.frames, 1);
    EXPECT_EQ(w.until_done, 2);
}

TEST_F(Timing, ClocksAndFixedSteps) {
    struct Fixed : Component {
        int steps = 0;
        void fixed_update() { ++steps; }
    };
    auto& f = world.create_object("f").add_component<Fixed>();
    world.step(frame);  // starts
    run(1);
    EXPECT_NEAR(world.time().now, 1 + frame, 1e-6);
    // The 61 frames make about 1.0167 s, which holds 50 whole steps of 0.02 s; the rest is too
    // short for another.
    EXPECT_EQ(f.steps, 50) << "0.02 s fixed steps";
    world.step(5.f);
    EXPECT_NEAR(world.time().unscaled_delta, 1 / 3.f, 1e-6) << "frame time is clamped";
    world.time().scale = 0.5f;
    // Below the clamp, so only the scale applies: 0.2 * 0.5 = 0.1.
    world.step(0.2f);
    EXPECT_NEAR(world.time().delta, 0.1f, 1e-6);
}

}  // namespace
}  // namespace fh
