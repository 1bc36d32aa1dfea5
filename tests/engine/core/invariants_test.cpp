/*
 * Breaks engine rules on purpose, then checks the message that reaches the assert hook and that
 * the world still works. The fixture's hook appends to a list through the caught pointer, and
 * take() empties that list, so a comparison covers what was reported since the previous take.
 * Tests that must act in the middle of a frame hand a function to an Actor, whose update runs it
 * once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/world.h"

namespace fh {
namespace {

// The engine's own invariants: each broken one reaches the assert hook once with its message,
// and the world goes on soundly after it.
std::vector<std::string>* caught = nullptr;

class Invariants : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the hook goes in, because the hook writes through this pointer.
        caught = &messages;
        previous = set_assert_hook([](const AssertFailure& f) { caught->push_back(std::string(f.message)); });
    }
    void TearDown() override {
        // The hook goes out before its pointer is cleared. The world is a member and is destroyed
        // later still, so an assert raised then reaches the previous hook.
        set_assert_hook(previous);
        caught = nullptr;
    }
    // Leaves the list empty, so a later take() does not see the same messages again.
    std::vector<std::string> take() { return std::exchange(messages, {}); }

    std::vector<std::string> messages;
    AssertHook previous = nullptr;
    World world;
};

using Messages = std::vector<std::string>;

struct Counted : WorldSystem {
    using WorldSystem::WorldSystem;
    int frames = 0;
    void on_input() override { ++frames; }
};

TEST_F(Invariants, ASystemAddedTwiceAssertsAndTheFirstStaysTheOnlyOne) {
    Counted& first = world.add_system<Counted>();
    Counted& again = world.add_system<Counted>();
    EXPECT_EQ(take(), (Messages{"add_system: the world has this system already"}));
    EXPECT_EQ(&again, &first);
    world.step(1 / 60.f);
    // Would be 2 if the repeated add had registered the same object for the input phase a second
    // time.
    EXPECT_EQ(first.frames, 1) << "one instance runs, once a frame";
    EXPECT_EQ(&world.system<Counted>(), &first);
    EXPECT_TRUE(take().empty()) << "system<S>() finds the one there is";
}

// Runs `act` from inside its update, once.
struct Actor : Component {
    std::function<void(Actor&)> act;
    void update() {
        // The function is moved out before it is called, so `act` is already empty while it runs
        // and the next frame does nothing.
        if (act) std::exchange(act, {})(*this);
    }
};

TEST_F(Invariants, DestroyNowInsideAComponentLoopAssertsAndWaitsForTheEndOfTheFrame) {
    struct Runs : Component {
        int* updates = nullptr;
        void update() { ++*updates; }
    };
    // Created before the victim, so its update comes first and the victim's update in that frame
    // shows that it outlived the call.
    Actor& actor = world.create_object("actor").add_component<Actor>();
    GameObject& victim = world.create_object("victim");
    GameObject& child = world.create_object("child", &victim.transform());
    int updates = 0;
    victim.add_component<Runs>().updates = &updates;
    // Taken now, because the references to both objects are no longer usable once the frame has
    // destroyed them.
    const ObjectRef victim_ref = victim.ref(), child_ref = child.ref();
    world.step(1 / 60.f);
    actor.act = [&](Actor& a) { a.world().destroy_now(victim); };
    world.step(1 / 60.f);
    EXPECT_EQ(take(), (Messages{"destroy_now inside a component loop"}));
    // One update in the first frame and one in the frame of the destroy_now call.
    EXPECT_EQ(updates, 2) << "it runs on to the end of the frame, as after destroy()";
    EXPECT_FALSE(victim_ref) << "and is gone then, with its child";
    EXPECT_FALSE(child_ref);
    world.step(1 / 60.f);
    EXPECT_TRUE(take().empty());
}

TEST_F(Invariants, AStepInsideAFrameAssertsAndDoesNothing) {
    Actor& actor = world.create_object("a").add_component<Actor>();
    world.step(1 / 60.f);
    actor.act = [](Actor& a) { a.world().step(1 / 60.f); };
    world.step(1 / 60.f);
    EXPECT_EQ(take(), (Messages{"World::step inside a frame"}));
    // Two outer steps make two frames; a nested step that had run would have made it 3.
    EXPECT_EQ(world.time().frame, 2u);
}

TEST_F(Invariants, AHandleSlotReleasedTwiceAssertsAndIsNotHandedOutTwice) {
    int a = 0, b = 0, c = 0;
    const std::uint32_t slot = handle_slots.acquire(&a);
    handle_slots.release(slot);
    EXPECT_TRUE(take().empty());
    handle_slots.release(slot);
    EXPECT_EQ(take(), (Messages{"a handle slot released that is not held"}));
    // Had the double release put the slot on the free list twice, these two calls would receive
    // the same slot and two owners would share it.
    const std::uint32_t first = handle_slots.acquire(&b), second = handle_slots.acquire(&c);
    EXPECT_NE(first, second);
    handle_slots.release(first);
    handle_slots.release(second);
    EXPECT_TRUE(take().empty());
}

struct BoundTwice : Component {
    void ping() {}
    void pong() {}
    // Two different methods under one name within a single bind function, which is the case that
    // must assert.
    static void bind(Binding<BoundTwice>& b) { b.op<&BoundTwice::ping>("ping").op<&BoundTwice::pong>("ping"); }
};

struct PingBase : Component {
    int base_pings = 0;
    void ping() { ++base_pings; }
    static void bind(Binding<PingBase>& b) { b.op<&PingBase::ping>("ping"); }
};
struct PingDerived : PingBase {
    int own_pings = 0;
    void own_ping() { ++own_pings; }
    // The base's bindings are taken over first, so the second "ping" replaces an inherited one and
    // does not count as a duplicate.
    static void bind(Binding<PingDerived>& b) { b.base<PingBase>().op<&PingDerived::own_ping>("ping"); }
};

TEST_F(Invariants, AnOperationBoundTwiceInOneBindAssertsWhileRebindingABaseOneDoesNot) {
    (void)ComponentType::of<BoundTwice>();
    // Asking for the type is enough to run its bind function; no instance is needed.
    EXPECT_EQ(take(), (Messages{"an operation bound twice in one bind function"}));

    PingDerived& d = world.create_object("d").add_component<PingDerived>();
    EXPECT_TRUE(take().empty()) << "a class may rebind what its base bound";
    // One entry, so the derived binding took the place of the inherited one and was not added
    // beside it.
    EXPECT_EQ(d.type().operations().size(), 1u);
    EXPECT_TRUE(d.call(Name("ping")));
    EXPECT_EQ(d.own_pings, 1) << "the later binding wins";
    EXPECT_EQ(d.base_pings, 0);
}

TEST_F(Invariants, AnUnmatchedEndOfBatchAssertsAndLeavesTheCountAlone) {
    world.end_batch();
    EXPECT_EQ(take(), (Messages{"end_batch without begin_batch"}));
    // If the stray end had taken the count to -1, this call would only bring it back to 0 and the
    // component below would wake at once.
    world.begin_batch();
    struct Wakes : Component {
        bool woke = false;
        void awake() { woke = true; }
    };
    Wakes& w = world.create_object("w").add_component<Wakes>();
    EXPECT_FALSE(w.woke) << "the batch opened after it is still open";
    world.end_batch();
    EXPECT_TRUE(w.woke);
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace fh
