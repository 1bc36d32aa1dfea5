/*
 * Walks a NavAgent across a box floor with a wall in the middle, and checks the route, the walk,
 * stopping, frozen time and what a mesh build leaves out. The fixture only places objects. The
 * walking tests get their mesh from the first world step, so they step once before judging a path
 * or a position, while the build test calls Navigation itself and never steps. Movement is judged
 * by transform positions after fixed 1/60 s steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace fh {
namespace {

// A 40 x 40 field with a wall 2 wide and 10 long across the straight way from start to goal.
class NavTest : public ::testing::Test {
protected:
    World world;
    NavAgent* agent = nullptr;
    const vec3 start{-6, 0, 0};
    const vec3 goal{6, 0, 0};

    void SetUp() override {
        // The ground is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height of
        // start and goal.
        box("ground", {0, -0.5f, 0}, {40, 1, 40});
        box("wall", {0, 1, 0}, {2, 2, 10});
        world.create_object("surface").add_component<NavMeshSurface>();
        GameObject& walker = world.create_object("walker");
        walker.transform().set_position(start);
        agent = &walker.add_component<NavAgent>();
        agent->speed = 4;
    }
    GameObject& box(std::string name, vec3 at, vec3 size) {
        GameObject& o = world.create_object(std::move(name));
        o.transform().set_position(at);
        o.add_component<BoxCollider>().set_size(size);
        return o;
    }
    vec3 position() const { return agent->transform().position(); }
    // Tests the agent's centre only and ignores height. The bounds are strict, so a centre exactly
    // on a face, |x| = 1, counts as outside.
    static bool inside_wall(vec3 p) { return std::abs(p.x) < 1 && std::abs(p.z) < 5; }
};

TEST_F(NavTest, AgentWalksAroundTheWallToItsDestination) {
    // Asked before the mesh exists, as a scene's own start-up does: it waits for the build.
    EXPECT_TRUE(agent->set_destination(goal));
    EXPECT_TRUE(agent->path_pending());
    world.step(1.f / 60.f);
    ASSERT_TRUE(world.system<Navigation>().has_mesh());
    EXPECT_TRUE(agent->has_path());
    // An unbroken route has just its two end corners; a third one proves a bend.
    EXPECT_GT(agent->path_corners().size(), 2u) << "the straight way is blocked";
    // Straight across is 12 units. Rounding a wall corner at (1, 5) takes about 7.1 + 2 + 7.1 =
    // 16.1, so 13 separates the two.
    EXPECT_GT(agent->remaining_distance(), 12.f + 1);

    bool entered_wall = false;
    float top_speed = 0;
    // Ten seconds at speed 4 allow 40 units, well over the length of the detour.
    for (int i = 0; i < 60 * 10; ++i) {
        world.step(1.f / 60.f);
        entered_wall = entered_wall || inside_wall(position());
        top_speed = std::max(top_speed, glm::length(agent->velocity()));
    }
    EXPECT_FALSE(entered_wall);
    EXPECT_LT(glm::length(position() - goal), 0.1f);
    EXPECT_NEAR(top_speed, 4.f, 0.05f);
    EXPECT_FLOAT_EQ(glm::length(agent->velocity()), 0.f);
    EXPECT_NEAR(agent->remaining_distance(), 0.f, 1e-3f);
}

TEST_F(NavTest, StopHoldsTheAgentAndKeepsItsPath) {
    world.step(1.f / 60.f);
    ASSERT_TRUE(agent->set_destination(goal));
    for (int i = 0; i < 60; ++i) world.step(1.f / 60.f);
    const vec3 held = position();
    EXPECT_GT(glm::length(held - start), 2.f);

    agent->stop();
    for (int i = 0; i < 60; ++i) world.step(1.f / 60.f);
    EXPECT_EQ(position(), held);
    EXPECT_TRUE(agent->has_path());
    EXPECT_FLOAT_EQ(glm::length(agent->velocity()), 0.f);

    agent->resume();
    for (int i = 0; i < 60 * 10; ++i) world.step(1.f / 60.f);
    EXPECT_LT(glm::length(position() - goal), 0.1f);

    agent->reset_path();
    EXPECT_FALSE(agent->has_path());
}

TEST_F(NavTest, AgentDoesNotMoveWhileGameTimeIsFrozen) {
    world.step(1.f / 60.f);
    ASSERT_TRUE(agent->set_destination(goal));
    // Read after the first step, because being put on the mesh may shift the agent slightly.
    const vec3 placed = position();
    EXPECT_LT(glm::length(placed - start), 0.05f) << "standing on the mesh";
    world.time().scale = 0;
    for (int i = 0; i < 120; ++i) world.step(1.f / 60.f);
    EXPECT_EQ(position(), placed);

    world.time().scale = 1;
    for (int i = 0; i < 30; ++i) world.step(1.f / 60.f);
    EXPECT_GT(glm::length(position() - placed), 0.5f);
}

TEST_F(NavTest, BuildSkipsMovingBodiesAndMaskedLayers) {
    Navigation& nav = world.system<Navigation>();
    // A crate that can be knocked over is no wall; a wall on an excluded layer is none either.
    GameObject& crate = box("crate", {0, 1, 12}, {2, 2, 2});
    crate.add_component<Rigidbody>().set_use_gravity(false);
    GameObject& ghost = box("ghost", {0, 1, -12}, {2, 2, 2});
    ghost.set_layer(9);
    NavBuildSettings settings;
    settings.layer_mask = ~(1u << 9);
    ASSERT_TRUE(nav.build(settings));

    // The crate's sides are 1 away from the sampled point, so a radius of 0.5 finds floor only if
    // no hole was cut there.
    EXPECT_TRUE(nav.sample_position({0, 0, 12}, 0.5f)) << "the floor under the crate stays walkable";
    EXPECT_TRUE(nav.sample_position({0, 0, -12}, 0.5f));
    EXPECT_FALSE(nav.sample_position({0, 0, 0}, 0.5f)) << "the wall still cuts its hole";
    const auto path = nav.calculate_path(start, goal);
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(glm::length(path.back() - goal), 0.2f);
}

}  // namespace
}  // namespace fh
