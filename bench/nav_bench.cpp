// One frame of 200 navigation agents walking across a field with obstacles.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"

namespace fh {
namespace {

void BM_Update200Agents(benchmark::State& state) {
    World world;
    GameObject& ground = world.create_object("ground");
    // The box is 1 high and centred at -0.5, which puts its top at y=0, where the walkers start.
    // Rocks are 2 high and centred at 1, so they stand on it.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>().set_size({100, 1, 100});
    // The fixed seed gives the same rocks, starts and destinations on each run, so timings can be
    // compared.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> xz(-45, 45), size(1, 5);
    for (int i = 0; i < 30; ++i) {
        GameObject& o = world.create_object("rock");
        o.transform().set_position({xz(rng), 1, xz(rng)});
        o.add_component<BoxCollider>().set_size({size(rng), 2, size(rng)});
    }
    // The build comes after all colliders are placed and before the first agent is created.
    Navigation& nav = world.system<Navigation>();
    if (!nav.build()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.create_object("walker");
        o.transform().set_position({xz(rng), 0, xz(rng)});
        NavAgent& a = o.add_component<NavAgent>();
        a.speed = 3;
        agents.push_back(&a);
    }
    auto send = [&] {
        for (NavAgent* a : agents) a->set_destination({xz(rng), 0, xz(rng)});
    };
    send();
    int frames = 0;
    for (auto _ : state) {
        world.step(1.f / 60.f);
        // 600 frames are 10 s, in which an agent at speed 3 covers at most 30 units. New
        // destinations keep the crowd walking; the timer is paused so that the requests themselves
        // are not measured.
        if (++frames % 600 == 0) {
            state.PauseTiming();
            send();
            state.ResumeTiming();
        }
    }
    // Counts one item per agent and frame, so the reported rate is agent updates per second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Update200Agents);

}  // namespace
}  // namespace fh
