// Ray casts against a field of static colliders and across a level, and fixed steps of a pile
// of falling bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace fh {
namespace {

// Boxes, spheres and capsules take turns by i % 3, and each tenth object goes on layer 8, which
// the ray benchmarks mask out: of 500 objects 50 are on that layer, so rays can meet 450. The
// objects get a collider but no Rigidbody. The caller owns the generator, so a fixed seed gives
// the same field on each run, and the numbers drawn here shift those the caller draws afterwards.
void scatter_statics(World& world, int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> xz(-100, 100), y(0, 10), size(0.5f, 3), turn(0, 360);
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.create_object("static");
        o.set_layer(i % 10 == 0 ? 8 : 0);
        o.transform().set_position({xz(rng), y(rng), xz(rng)});
        o.transform().set_euler_angles({0, turn(rng), 0});
        switch (i % 3) {
            case 0: o.add_component<BoxCollider>().set_size({size(rng), size(rng), size(rng)}); break;
            // Half of a size from 0.5 to 3 is a radius from 0.25 to 1.5, so the spheres are as
            // wide as the boxes' edges are long.
            case 1: o.add_component<SphereCollider>().set_radius(size(rng) * 0.5f); break;
            default: o.add_component<CapsuleCollider>().set_radius(size(rng) * 0.3f); break;
        }
    }
}

// Origins and directions are drawn before the timed loop, so the loop pays for the casts and not
// for random numbers.
void BM_RaycastAgainst500Statics(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    std::mt19937 rng(7);
    scatter_statics(world, 500, rng);
    // The world is not stepped here, so the transforms set above are passed on to the physics by
    // hand before the first cast.
    physics.sync_transforms();

    std::uniform_real_distribution<float> xz(-100, 100), y(0, 10), d(-1, 1);
    std::vector<vec3> origins, directions;
    for (int i = 0; i < 1024; ++i) {
        origins.push_back({xz(rng), y(rng), xz(rng)});
        // The vertical part is cut to a tenth, -0.1 to 0.1, which keeps the rays nearly level: the
        // field is 200 wide but its centres are only 10 high.
        directions.push_back({d(rng), d(rng) * 0.1f, d(rng)});
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = physics.raycast(origins[i], directions[i], 200, ~layer_bit(8));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        // The mask wraps the index because 1024 is a power of two: 1023 + 1 = 1024, and 1024 &
        // 1023 = 0. It has to change along with the number of rays made above.
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
    // The share of rays that hit shows whether two runs measured the same work, since a changed
    // scene or mask can move the time without any change in the ray cast itself.
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAgainst500Statics);

// The fire ray as the game casts it: from a post above a 400 by 400 terrain, reach 2000, over
// rocks, props and soldiers (a kinematic body with a body capsule and a head sphere); half the
// rays are aimed at a soldier, the rest sweep the view.
void BM_FireRayAcrossALevel(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(0, 1), xz(-180, 180);

    GameObject& ground = world.create_object("terrain");
    ground.transform().set_position({-200, -10, -200});
    const int res = 65;
    // One height per grid point, row by row with x running fastest, 65 * 65 = 4225 in all. The
    // waves and the noise keep each between 0.2 and 0.9.
    std::vector<float> heights;
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) heights.push_back(0.5f + 0.3f * std::sin(x * 0.3f) * std::cos(z * 0.25f) + 0.1f * unit(rng));
    ground.add_component<TerrainCollider>().set_heights(res, {400, 30, 400}, heights);
    scatter_statics(world, 150, rng);
    for (int i = 0; i < 20; ++i) {
        GameObject& rock = world.create_object("rock");
        rock.transform().set_position({xz(rng), 0, xz(rng)});
        rock.add_component<MeshCollider>().set_box({1 + 4 * unit(rng), 1 + 3 * unit(rng), 1 + 4 * unit(rng)});
    }
    std::vector<vec3> soldiers;
    for (int i = 0; i < 12; ++i) {
        // The soldiers stand ahead of the eye on the +z side, x from -90 to 90 and z from 40 to
        // 140.
        const vec3 at(xz(rng) * 0.5f, 2, 40 + 100 * unit(rng));
        GameObject& root = world.create_object("soldier");
        root.transform().set_position(at);
        root.add_component<Rigidbody>().set_is_kinematic(true);
        GameObject& body = world.create_object("body", &root.transform());
        body.transform().set_local_position({0, 0.9f, 0});
        body.add_component<CapsuleCollider>().set_radius(0.35f);
        GameObject& head = world.create_object("head", &root.transform());
        head.transform().set_local_position({0, 1.95f, 0});
        head.add_component<SphereCollider>().set_radius(0.15f);
        soldiers.push_back(at + vec3(0, 1, 0));
    }
    physics.sync_transforms();

    const vec3 eye(0, 25, 0);
    std::vector<vec3> directions;
    for (int i = 0; i < 1024; ++i) {
        if (i % 2) {
            // The aim point is 1 above the soldier's root and is shifted by up to 0.3 sideways and
            // 0.6 up or down, so aimed rays pass between 0.4 and 1.6 above the root and some can
            // miss the capsule.
            const vec3 to = soldiers[std::size_t(i) % soldiers.size()] + vec3(unit(rng) - 0.5f, unit(rng) * 2 - 1, 0) * 0.6f;
            directions.push_back(glm::normalize(to - eye));
        } else {
            // Yaw covers the full circle while pitch runs from -0.4 to 0.1 radians, so most of
            // these rays look down at the ground. The sines and cosines already give a unit
            // vector.
            const float yaw = 6.2831853f * unit(rng), pitch = -0.4f + 0.5f * unit(rng);
            directions.push_back({std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)});
        }
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = physics.raycast(eye, directions[i], 2000, ~layer_bit(8));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_FireRayAcrossALevel);

// The physics is driven directly instead of through world.step, so the time holds the fixed step
// and the contact pass but no other work of a frame.
void BM_StepWith50DynamicBodies(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    GameObject& ground = world.create_object("ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>().set_size({60, 1, 60});
    std::mt19937 rng(11);
    scatter_statics(world, 100, rng);

    std::vector<Transform*> bodies;
    auto reset = [&] {
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            // The 50 bodies form two layers of 5 by 5. Body 37 gets x = 2, z = 7 % 5 = 2 and layer
            // = 1, which puts it at (0.2, 2.6, 0.2). The 0.05 per column staggers the heights, so
            // a layer does not land all at once.
            const int x = int(k % 5), z = int(k / 5 % 5), layer = int(k / 25);
            bodies[k]->set_position({float(x) * 1.1f - 2, 1 + float(layer) * 1.5f + float(x) * 0.05f, float(z) * 1.1f - 2});
            // Moving a body does not take away the speed of its last fall, so that is zeroed as
            // well.
            bodies[k]->game_object().get_component<Rigidbody>()->set_velocity(vec3(0));
        }
    };
    for (int k = 0; k < 50; ++k) {
        GameObject& o = world.create_object("crate");
        if (k % 2)
            o.add_component<BoxCollider>();
        else
            o.add_component<SphereCollider>();
        o.add_component<Rigidbody>();
        bodies.push_back(&o.transform());
    }
    // The crates were created without a position, so this first call spreads them out before any
    // step runs.
    reset();
    int steps = 0;
    for (auto _ : state) {
        physics.on_fixed_step(0.02f);
        physics.on_contacts();
        // Start the fall again before the pile settles and sleeps.
        if (++steps % 150 == 0) {
            // 150 steps of 0.02 s are 3 s of falling. The timer stops meanwhile, so putting the
            // bodies back is not counted.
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
