/*
 * Checks that a world runs its systems within a phase by their declared frame_order, not by the
 * order they were made in. The systems append their names to a shared list, and one of them
 * creates another in the middle of the input phase to show when a newcomer joins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace fh {
namespace {

std::vector<std::string> calls;

struct Late : WorldSystem {
    static constexpr SystemOrder frame_order = SystemOrder::store;
    using WorldSystem::WorldSystem;
    void on_input() override { calls.push_back("late"); }
};
struct Early : WorldSystem {
    static constexpr SystemOrder frame_order = SystemOrder::input;
    using WorldSystem::WorldSystem;
    void on_input() override { calls.push_back("early"); }
    void on_late_update() override { calls.push_back("early late_update"); }
};
struct Middle : WorldSystem {
    static constexpr SystemOrder frame_order = SystemOrder::physics;
    using WorldSystem::WorldSystem;
    void on_input() override {
        calls.push_back("middle");
        // Asking for a system inside a phase: it joins from the next phase on.
        world().system<Early>();
    }
};
// Has no frame_order of its own and comes after the declared ones, even though the test makes it
// first.
struct Undeclared : WorldSystem {
    using WorldSystem::WorldSystem;
    void on_input() override { calls.push_back("undeclared"); }
};

TEST(SystemOrder, PhasesRunInDeclaredOrderWhateverOrderTheSystemsWereMadeIn) {
    calls.clear();
    World world;
    world.system<Undeclared>();
    world.system<Late>();
    world.system<Middle>();
    world.step(1 / 60.f);
    // Early is made during on_input, too late for that phase, but its on_late_update still runs in
    // the same step.
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "late", "undeclared", "early late_update"}))
        << "one made mid-phase skips the rest of that phase, then takes part";
    calls.clear();
    world.step(1 / 60.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "middle", "late", "undeclared", "early late_update"}));
}

}  // namespace
}  // namespace fh
