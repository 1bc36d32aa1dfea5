/*
 * Drives the animator with small controllers written as JSON and checks which state it is in and
 * how far through it. A test parses a controller, sets parameters, steps the world in tenths of a
 * second and reads the state back; parameters take effect in the next step, not when they are set.
 * The later tests load controllers from files and check that a broken one is refused with a
 * message naming the file and the place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

using namespace fh;

namespace {

// The expected times below are worked out from this step; changing it shifts the frame on which
// states are entered and events fire.
constexpr float frame = 0.1f;

// Counts the state events it receives.
struct StateEvents : Component {
    int steps = 0;
    void footstep() { ++steps; }
    // Registers the name by which the controllers' events call the method.
    static void bind(Binding<StateEvents>& b) { b.op<&StateEvents::footstep>("footstep"); }
};

// `object` is made by `world`, so `world` has to be declared first: members are initialised in
// that order.
struct AnimatorTest : ::testing::Test {
    World world;
    GameObject& object = world.create_object("creature");

    // Adds a new animator to the shared object on each call, so a test calls it once. A faulty
    // text throws out of parse.
    Animator& make(std::string_view json) {
        auto& a = object.add_component<Animator>();
        a.set_controller(AnimatorController::parse(json, "anim/test.json"));
        return a;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame count; without it a quotient just under a
        // whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) world.step(frame);
    }
};

// The attack can start from any state and is left when it has played once through, with no
// condition. Idle is listed first and is where the animator starts.
constexpr std::string_view attack_rig = R"({
  "parameters": [{"name": "attack", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true, "tag": "idle"},
    {"name": "attack", "length": 2, "tag": "attack_tag"}
  ],
  "transitions": [
    {"from": "any", "to": "attack", "conditions": [{"param": "attack"}], "duration": 0.2},
    {"from": "attack", "to": "Idle", "exit_time": 1}
  ]
})";

TEST_F(AnimatorTest, TriggerEntersTaggedStateWhoseTimeFollowsGameTime) {
    Animator& a = make(attack_rig);
    world.step(frame);
    EXPECT_EQ(a.current_state(), "Idle");
    EXPECT_TRUE(a.is_tag("idle"));

    a.set_trigger("attack");
    world.step(frame);
    EXPECT_TRUE(a.is_tag("attack_tag"));
    EXPECT_TRUE(a.in_transition());
    // The step that takes the trigger also moves the new state on: 0.1 of its 2 seconds is 0.05.
    // Half a second later it is 0.6 / 2 = 0.3, and the 0.2 second blend is over.
    EXPECT_NEAR(a.normalized_time(), 0.05f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(a.normalized_time(), 0.3f, 1e-4f);
    EXPECT_FALSE(a.in_transition());

    world.time().scale = 0;
    // At scale 0 the frames still run but carry no game time, so the attack stays where it was.
    run(1.0f);
    EXPECT_NEAR(a.normalized_time(), 0.3f, 1e-4f);
    world.time().scale = 1;

    // The trigger was used up: once the attack ends the creature stays idle.
    run(2.0f);
    EXPECT_EQ(a.current_state(), "Idle");
    run(1.0f);
    EXPECT_EQ(a.current_state(), "Idle");
}

TEST_F(AnimatorTest, FrozenTimeHoldsTriggersUntilUnscaledModeOrTimeResumes) {
    Animator& a = make(attack_rig);
    world.time().scale = 0;
    a.set_trigger("attack");
    // The trigger is neither acted on nor lost while no time passes. It is still set when the mode
    // changes, and the first of the next five frames enters the attack: 0.5 / 2 = 0.25.
    run(0.5f);
    EXPECT_EQ(a.current_state(), "Idle");

    a.update_mode = AnimatorUpdateMode::UnscaledTime;
    run(0.5f);
    EXPECT_EQ(a.current_state(), "attack");
    EXPECT_NEAR(a.normalized_time(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
    Animator& a = make(attack_rig);
    run(0.5f);
    a.set_enabled(false);
    run(0.5f);
    // The half second spent disabled is not made up later: Idle goes on from 0.5 to 0.7.
    EXPECT_NEAR(a.normalized_time(), 0.5f, 1e-4f);
    a.set_enabled(true);
    run(0.2f);
    EXPECT_NEAR(a.normalized_time(), 0.7f, 1e-4f);
}

TEST_F(AnimatorTest, NormalisedTimeRunsPastOneAndKeepsGrowingInLoops) {
    Animator& a = make(R"({"states": [{"name": "Once", "length": 0.5}, {"name": "Loop", "length": 0.5, "loop": true}]})");
    run(1.0f);
    EXPECT_EQ(a.current_state(), "Once");
    // One second in a state half a second long is two lengths, though this state does not loop.
    // The time is not clamped at 1.
    EXPECT_NEAR(a.normalized_time(), 2.0f, 1e-4f);
    // The second argument is the starting point in lengths, not seconds; two more lengths bring it
    // to 2.5.
    a.play("Loop", 0.5f);
    run(1.0f);
    EXPECT_NEAR(a.normalized_time(), 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingStateLeavesAtTheExitPointOfACycle) {
    Animator& a = make(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [{"name": "look", "length": 1, "loop": true}, {"name": "walk", "loop": true}],
      "transitions": [{"from": "look", "to": "walk", "exit_time": 0.5, "conditions": [{"param": "go"}]}]})");
    // The exit point at 0.5 goes by while `go` is still false. Setting it at 0.7 does not let the
    // state leave late; the next chance is at 1.5, between the checks at 1.4 and 1.6.
    run(0.7f);
    a.set_bool("go", true);
    run(0.7f);  // to 1.4: this cycle's exit point is still ahead
    EXPECT_EQ(a.current_state(), "look");
    run(0.2f);
    EXPECT_EQ(a.current_state(), "walk");
}

TEST_F(AnimatorTest, BoolFloatAndIntConditions) {
    Animator& a = make(R"({
      "parameters": [{"name": "crouch", "type": "bool"}, {"name": "WalkSpeed", "type": "float", "default": 1},
                     {"name": "n", "type": "int"}],
      "states": [{"name": "Stand", "loop": true}, {"name": "Crouch", "loop": true},
                 {"name": "Run", "loop": true}, {"name": "Third", "loop": true}],
      "transitions": [
        {"from": "Stand", "to": "Crouch", "conditions": [{"param": "crouch"}]},
        {"from": "Crouch", "to": "Stand", "conditions": [{"param": "crouch", "equals": false}]},
        {"from": "Stand", "to": "Run", "conditions": [{"param": "WalkSpeed", "greater": 2}]},
        {"from": "Run", "to": "Stand", "conditions": [{"param": "WalkSpeed", "less": 1.5}]},
        {"from": "Stand", "to": "Third", "conditions": [{"param": "n", "equals": 3}, {"param": "crouch", "equals": false}]}
      ]})");
    struct Step {
        const char* what;
        bool crouch;
        float speed;
        int n;
        const char* state;
    };
    // Each row starts from the state the row before left, so the order counts. Both speed limits
    // are strict: 2 does not start the run, and 1.6 does not end it, since leaving takes less than
    // 1.5.
    const Step steps[] = {
        {"defaults", false, 1, 0, "Stand"},
        {"bool set", true, 1, 0, "Crouch"},
        {"bool held", true, 5, 3, "Crouch"},
        {"bool cleared", false, 1, 0, "Stand"},
        {"float at the threshold", false, 2, 0, "Stand"},
        {"float above", false, 2.5f, 0, "Run"},
        {"float between", false, 1.6f, 0, "Run"},
        {"float below", false, 1, 0, "Stand"},
        {"int equal, bool false", false, 1, 3, "Third"},
    };
    for (const Step& s : steps) {
        a.set_bool("crouch", s.crouch);
        a.set_float("WalkSpeed", s.speed);
        a.set_integer("n", s.n);
        world.step(frame);
        EXPECT_EQ(a.current_state(), s.state) << s.what;
    }
    EXPECT_FLOAT_EQ(a.get_float("WalkSpeed"), 1);
    EXPECT_FALSE(a.get_bool("crouch"));
    EXPECT_EQ(a.get_integer("n"), 3);
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsLoggedOncePerName) {
    Animator& a = make(attack_rig);
    LogCapture log;
    a.set_bool("nope", true);
    a.set_bool("nope", true);
    EXPECT_FALSE(a.get_bool("nope"));
    a.set_float("attack", 1);  // a trigger, not a float
    a.set_float("attack", 1);
    a.play("Nowhere");
    // Seven calls leave three lines: one for 'nope', whose later set and read add nothing, one for
    // the mistyped 'attack' and one for the unknown state.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[0].find("'nope'"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("is a trigger, not a float"), std::string::npos);
    EXPECT_NE(log.lines()[2].find("'Nowhere'"), std::string::npos);
    world.step(frame);
    // Setting the trigger as a float did not fire it, and playing an unknown state left the
    // current one alone.
    EXPECT_EQ(a.current_state(), "Idle");
}

TEST_F(AnimatorTest, StateEventFiresOncePerPass) {
    object.add_component<StateEvents>();
    Animator& a = make(R"({
      "states": [{"name": "walk", "length": 0.5, "loop": true,
                  "events": [{"time": 0.5, "function": "footstep"}]},
                 {"name": "die", "length": 1, "events": [{"time": 0, "function": "footstep"}]}]})");
    auto& events = *object.get_component<StateEvents>();
    run(0.2f);
    EXPECT_EQ(events.steps, 0);
    // The event sits half-way through a half-second state, at 0.25 seconds, so it falls between
    // the checks at 0.2 and 0.3.
    run(0.1f);
    EXPECT_EQ(events.steps, 1);
    world.time().scale = 0;
    run(0.5f);
    EXPECT_EQ(events.steps, 1);
    world.time().scale = 1;
    run(1.0f);  // to 2.6: past the middle of the second and third cycles
    EXPECT_EQ(events.steps, 3);

    // An event at the very start of a state fires on entry, and a state played once never again.
    events.steps = 0;
    a.play("die");
    // The run lasts three times the state's length; as it does not loop, the event at its start is
    // not met again.
    run(3.0f);
    EXPECT_EQ(events.steps, 1);
}

TEST(AnimatorController, ShippedCreatureControllerLoadsThroughTheField) {
    World world;
    GameObject& object = world.create_object("lion");
    // The batch puts off the animator's set-up until end_batch, by which time the controller field
    // is filled. The starting state can then be read without stepping a frame.
    world.begin_batch();
    auto& a = object.add_component<Animator>();
    a.controller = "anim/creature.json";
    world.end_batch();
    EXPECT_EQ(a.current_state(), "fly");
    a.set_trigger("death");
    world.step(frame);
    EXPECT_TRUE(a.is_tag("dead"));
}

// Each message gives the file, then the path to the faulty entry, then the problem; for text that
// is not JSON the place is a line and column. The table checks a part of each message, so the rest
// of the wording is free to change.
TEST(AnimatorController, BrokenFileNamesTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"states\": [\n    {\"name\": \"A\",, }\n  ]\n}", "anim/bad.json: line 3, column"},
        {R"({"states": []})", "anim/bad.json: states: at least one state"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "anim/bad.json: states[0]: unknown key 'lenght'"},
        {R"({"states": [{"name": "A", "length": 0}]})", "states[0].length: must be greater than 0"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: a second state named 'A'"},
        {R"({"states": [{"name": "A", "events": [{"time": 1.5, "function": "f"}]}]})", "states[0].events[0].time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exit_time": 1}]})",
         "transitions[0].to: no state named 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "rnu"}]}]})",
         "transitions[0].conditions[0].param: no parameter named 'rnu'"},
        {R"({"parameters": [{"name": "s", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "s", "equals": 1}]}]})",
         "transitions[0].conditions[0].equals: not a comparison for the float parameter 's'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: needs a condition or an exit_time"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A"}]})", "parameters[0].type"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::parse(c.json, "anim/bad.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            // The catch takes runtime_error, which the JSON library's own exceptions do not derive
            // from, so one passed on unconverted would fail the test here.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorController, BrokenFileStopsTheAnimatorAtSetUp) {
    const auto root = std::filesystem::temp_directory_path() / "fh_anim_broken";
    std::filesystem::create_directories(root / "anim");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // animator reads it.
    std::ofstream(root / "anim" / "broken.json") << R"({"states": [{"name": "A"}], "default_state": "B"})";
    World world;
    // Controller names are resolved against this root, so it is set before the first one is
    // loaded.
    world.system<Assets>().set_root(root);
    auto& a = world.create_object("x").add_component<Animator>();
    try {
        a.set_controller("anim/broken.json");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        // Compares the whole message, with the file named as it was asked for and not by its full
        // path on disk.
        EXPECT_STREQ(e.what(), "anim/broken.json: default_state: no state named 'B'");
    }
    // A file that does not exist raises the same kind of error as one that cannot be used.
    EXPECT_THROW(a.set_controller("anim/missing.json"), std::runtime_error);
    std::filesystem::remove_all(root);
}

}  // namespace
