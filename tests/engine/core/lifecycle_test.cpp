/*
 * Pins the order in which components get their callbacks while objects are created, switched on
 * and off, and destroyed around a stepped World. A Recorder writes its object's name and the
 * callback to the list behind journal; tests take that list after an action and compare it whole,
 * so an extra, missing or misplaced callback fails. Spawners create recorded objects from inside a
 * frame to show when a newcomer gets its start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace fh {
namespace {

// Points at the running test's log, since components are made by the world and have no link to the
// fixture.
std::vector<std::string>* journal = nullptr;

// Writes every callback it gets, prefixed by its object's name.
struct Recorder : Component {
    void note(const char* what) {
        // The world is destroyed after TearDown has cleared the pointer, so callbacks from that
        // last cleanup are dropped here.
        if (journal) journal->push_back(game_object().name() + "." + what);
    }
    void awake() { note("awake"); }
    void on_enable() { note("on_enable"); }
    void start() { note("start"); }
    void update() { note("update"); }
    void late_update() { note("late_update"); }
    void on_disable() { note("on_disable"); }
    void on_destroy() { note("on_destroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
    World world;
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, RecordedOrderForASmallScene) {
    // Without the batch, `a` would awake as soon as its component is added, before `b` exists.
    world.begin_batch();
    GameObject& a = world.create_object("a");
    a.add_component<Recorder>();
    GameObject& b = world.create_object("b", &a.transform());
    b.add_component<Recorder>();
    EXPECT_TRUE(take().empty()) << "nothing runs while a scene is being built";
    world.end_batch();
    // Each object finishes awake and on_enable before the next begins, the parent ahead of its
    // child.
    EXPECT_EQ(take(), (Lines{"a.awake", "a.on_enable", "b.awake", "b.on_enable"}));

    world.step(1 / 60.f);
    // Here the order is by phase: every start, then every update, then every late_update.
    EXPECT_EQ(take(), (Lines{"a.start", "b.start", "a.update", "b.update", "a.late_update", "b.late_update"}));

    // Takes effect during the call, with no frame needed, and reaches the child through its
    // parent.
    a.set_active(false);
    EXPECT_EQ(take(), (Lines{"a.on_disable", "b.on_disable"}));
    world.step(1 / 60.f);
    EXPECT_TRUE(take().empty()) << "inactive objects get no frame callbacks";

    a.set_active(true);
    EXPECT_EQ(take(), (Lines{"a.on_enable", "b.on_enable"})) << "awake and start run once only";

    world.destroy(a);
    EXPECT_TRUE(take().empty()) << "destroy waits for the end of the frame";
    EXPECT_NE(a.ref().get(), nullptr);
    // Taken before the step, since `a` and `b` themselves must not be touched after it.
    ObjectRef ra = a.ref(), rb = b.ref();
    world.step(1 / 60.f);
    // The condemned objects still get a full frame before they are disabled and destroyed.
    EXPECT_EQ(take(), (Lines{"a.update", "b.update", "a.late_update", "b.late_update", "b.on_disable", "b.on_destroy",
                             "a.on_disable", "a.on_destroy"}))
        << "children are destroyed first";
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

// Makes one recorded object, named `made`, the first time it is asked to.
struct Spawner : Component {
    const char* made = "late";
    bool done = false;
    void spawn() {
        // The flag is set before the object is made, so later frames create nothing.
        if (!std::exchange(done, true)) world().create_object(made).add_component<Recorder>();
    }
};
struct UpdateSpawner : Spawner {
    void update() { spawn(); }
};
struct FixedSpawner : Spawner {
    void fixed_update() { spawn(); }
};

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsInTheNext) {
    world.create_object("s").add_component<UpdateSpawner>();
    world.step(1 / 60.f);
    // Awake and on_enable run within the creating frame; start and the updates are held back.
    EXPECT_EQ(take(), (Lines{"late.awake", "late.on_enable"}));
    world.step(1 / 60.f);
    EXPECT_EQ(take(), (Lines{"late.start", "late.update", "late.late_update"}));
}

TEST_F(Lifecycle, ComponentsCreatedBeforeTheFramesStartsWaitForTheNextFrame) {
    // Made in a fixed step and by a system's input phase: both come before this frame's
    // starts, which still leave them for the next frame.
    struct InputSpawner : WorldSystem {
        using WorldSystem::WorldSystem;
        bool armed = false;
        void on_input() override {
            // Disarms itself while testing, so one arming yields one object.
            if (!std::exchange(armed, false)) return;
            world().create_object("input").add_component<Recorder>();
        }
    };
    world.create_object("s").add_component<FixedSpawner>().made = "fixed";
    world.step(1 / 60.f);  // no fixed step yet: 1/60 s < 0.02 s
    EXPECT_TRUE(take().empty());
    world.system<InputSpawner>().armed = true;
    // The second frame brings the total to 2/60 s, about 0.033, which passes 0.02 and triggers the
    // fixed step. The input phase runs ahead of it, hence "input" before "fixed".
    world.step(1 / 60.f);
    EXPECT_EQ(take(), (Lines{"input.awake", "input.on_enable", "fixed.awake", "fixed.on_enable"}));
    world.step(1 / 60.f);
    EXPECT_EQ(take(), (Lines{"input.start", "fixed.start", "input.update", "fixed.update", "input.late_update",
                             "fixed.late_update"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotEnableOrRun) {
    GameObject& o = world.create_object("o");
    // The batch holds awake back until the component has been disabled; otherwise on_enable would
    // already have run when it was added.
    world.begin_batch();
    auto& r = o.add_component<Recorder>();
    r.set_enabled(false);
    world.end_batch();
    world.step(1 / 60.f);
    EXPECT_EQ(take(), (Lines{"o.awake"}));
    r.set_enabled(true);
    world.step(1 / 60.f);
    // Start was not lost while the component was disabled; it comes in the first frame after
    // enabling, and awake is not repeated.
    EXPECT_EQ(take(), (Lines{"o.on_enable", "o.start", "o.update", "o.late_update"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    GameObject& o = world.create_object("o");
    // Inactive before the component is added, so even awake has to wait, unlike for a disabled
    // component on an active object.
    o.set_active(false);
    o.add_component<Recorder>();
    world.step(1 / 60.f);
    EXPECT_TRUE(take().empty());
    o.set_active(true);
    EXPECT_EQ(take(), (Lines{"o.awake", "o.on_enable"}));
}

TEST_F(Lifecycle, HandlesReadNullAfterDestroyAndStayNullWhenSlotsAreReused) {
    GameObject& o = world.create_object("o");
    Ref<Recorder> r = &o.add_component<Recorder>();
    ObjectRef ro = o.ref();
    // Called outside a frame, so the object goes at once and both handles can be checked without a
    // step.
    world.destroy_now(o);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(r);
    GameObject& reuse = world.create_object("reuse");
    EXPECT_FALSE(ro) << "a new object in the same slot is not the old one";
    EXPECT_TRUE(reuse.ref());
}

}  // namespace
}  // namespace fh
