// Ray casts against a field of static colliders, and fixed steps of a pile of falling bodies.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace fh {
namespace {

void scatter_statics(World& world, int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> xz(-100, 100), y(0, 10), size(0.5f, 3), turn(0, 360);
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.create_object("static");
        // Every tenth object goes on layer 8, which the ray benchmark masks out: 50 of its 500
        // statics are there to be filtered, not hit.
        o.set_layer(i % 10 == 0 ? 8 : 0);
        // Values inside braces are evaluated left to right, so the draws from rng keep a fixed
        // order. The same calls as plain function arguments could be evaluated in any order.
        o.transform().set_position({xz(rng), y(rng), xz(rng)});
        o.transform().set_euler_angles({0, turn(rng), 0});
        switch (i % 3) {
            case 0: o.add_component<BoxCollider>().set_size({size(rng), size(rng), size(rng)}); break;
            case 1: o.add_component<SphereCollider>().set_radius(size(rng) * 0.5f); break;
            default: o.add_component<CapsuleCollider>().set_radius(size(rng) * 0.3f); break;
        }
    }
}

void BM_RaycastAgainst500Statics(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    std::mt19937 rng(7);
    scatter_statics(world, 500, rng);
    // This benchmark never steps the world, so the transforms set above are passed to physics
    // explicitly before the first ray.
    physics.sync_transforms();

    std::uniform_real_distribution<float> xz(-100, 100), y(0, 10), d(-1, 1);
    std::vector<vec3> origins, directions;
    // The rays are drawn up front to keep the random generator out of the timed loop. The count
    // must stay a power of two, because the loop wraps its index with & 1023: after 1023 comes
    // 1024 & 1023 = 0.
    for (int i = 0; i < 1024; ++i) {
        origins.push_back({xz(rng), y(rng), xz(rng)});
        directions.push_back({d(rng), d(rng) * 0.1f, d(rng)});
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask takes every layer except 8.
        auto hit = physics.raycast(origins[i], directions[i], 200, ~layer_bit(8));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAgainst500Statics);

void BM_StepWith50DynamicBodies(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    GameObject& ground = world.create_object("ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>().set_size({60, 1, 60});
    std::mt19937 rng(11);
    scatter_statics(world, 100, rng);

    std::vector<Transform*> bodies;
    // Stacks the bodies as two layers of 5 by 5. For k=37, x=2, z=2 and layer=1, which gives the
    // position (0.2, 2.6, 0.2). The small rise with x keeps a row from landing all at once.
    // Velocities are zeroed so that a new fall does not inherit the speed of the last one.
    auto reset = [&] {
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            const int x = int(k % 5), z = int(k / 5 % 5), layer = int(k / 25);
            bodies[k]->set_position({float(x) * 1.1f - 2, 1 + float(layer) * 1.5f + float(x) * 0.05f, float(z) * 1.1f - 2});
            bodies[k]->game_object().get_component<Rigidbody>()->set_velocity(vec3(0));
        }
    };
    for (int k = 0; k < 50; ++k) {
        GameObject& o = world.create_object("crate");
        // Odd k makes a box and even k a sphere, 25 of each.
        if (k % 2)
            o.add_component<BoxCollider>();
        else
            o.add_component<SphereCollider>();
        o.add_component<Rigidbody>();
        bodies.push_back(&o.transform());
    }
    // The crates were created without a position, so this first reset has to run before any step.
    reset();
    int steps = 0;
    for (auto _ : state) {
        // Calls physics directly instead of world.step, so the rest of the frame stays out of the
        // timing. 150 steps of 0.02 s give each fall 3 s.
        physics.on_fixed_step(0.02f);
        physics.on_contacts();
        // Start the fall again before the pile settles and sleeps.
        if (++steps % 150 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepWith50DynamicBodies);

}  // namespace
}  // namespace fh
