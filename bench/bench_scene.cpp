// The engine's cost per object: whole frames of the headless frame loop over N wandering
// objects that re-arm a delayed call every 2 s, with one more object counting them by tag
// every 6th frame; and, as the floor, the same work in plain C++ over an array of structs.
// Prints one line: ns_per_object_frame=<ns> floor_ns=<ns> ratio=<engine/floor> n=<N> frames=<F>.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "engine/core/world.h"

namespace fh {
namespace {

// Keeps the floor's results alive, so the compiler cannot drop its loop.
void benchmark_sink(std::size_t v) { asm volatile("" : : "r"(v) : "memory"); }

const Name soldier_tag("enemy_soldier");

struct Wander : Component {
    vec3 target{0};
    float speed = 1;
    int frames = 0;
    int pings = 0;

    static void bind(Binding<Wander>& b) { b.op<&Wander::ping>("ping"); }

    // Gives each object its own pace and first goal, then arms the first ping. From then on ping()
    // re-arms itself, so one delayed call per object stays pending for the whole run.
    void start() {
        speed = random().range_float(1, 2);
        pick_target();
        invoke("ping", 2);
    }
    void update() {
        Transform& t = transform();
        const vec3 at = move_towards(t.position(), target, speed * time().delta);
        t.set_position(at);
        // The distance is tested on every 5th frame only. Arriving between two tests does no harm:
        // move_towards stops at the target, and the object waits there for the next test.
        if (++frames % 5 == 0 && distance(at, target) < 3.3f) pick_target();
    }
    void ping() {
        ++pings;
        invoke("ping", 2);
    }
    void pick_target() { target = {random().range_float(-100, 100), 0, random().range_float(-100, 100)}; }
};
FH_REGISTER_COMPONENT(Wander);

struct Census : Component {
    int frames = 0;
    std::size_t seen = 0;
    void update() {
        if (++frames % 6 == 0) seen = world().find_all_with_tag(soldier_tag).size();
    }
};
FH_REGISTER_COMPONENT(Census);

// The floor: what the frame loop does for these objects, written by hand.
struct PlainWanderer {
    vec3 position, target{0};
    float speed = 1;
    int frames = 0;
    int pings = 0;
    double ping_due = 2;
};

// Kept out of line so a profile shows it apart from the engine.
[[gnu::noinline]] double plain_ns_per_object_frame(int n, int frames) {
    Random random(7);
    std::vector<PlainWanderer> all(static_cast<std::size_t>(n));
    auto pick = [&](PlainWanderer& w) { w.target = {random.range_float(-100, 100), 0, random.range_float(-100, 100)}; };
    for (PlainWanderer& w : all) {
        w.position = {random.range_float(-100, 100), 0, random.range_float(-100, 100)};
        w.speed = random.range_float(1, 2);
        pick(w);
    }
    const float dt = HeadlessRunner::frame_time;
    double now = 0;
    std::size_t seen = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 1; f <= frames; ++f) {
        now += dt;
        for (PlainWanderer& w : all) {
            w.position = move_towards(w.position, w.target, w.speed * dt);
            if (++w.frames % 5 == 0 && distance(w.position, w.target) < 3.3f) pick(w);
        }
        for (PlainWanderer& w : all)
            if (w.ping_due <= now) {
                ++w.pings;
                w.ping_due = now + 2;
            }
        if (f % 6 == 0) seen = all.size();
    }
    const auto t1 = std::chrono::steady_clock::now();
    benchmark_sink(seen + static_cast<std::size_t>(all[0].position.x));
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(n) * frames);
}

}  // namespace
}  // namespace fh

int main(int argc, char** argv) {
    int n = 1000, frames = 600, repeats = 5;
    CLI::App app{"Engine cost per object and frame"};
    app.add_option("--n", n, "Objects")->check(CLI::PositiveNumber);
    app.add_option("--frames", frames, "Frames per measurement")->check(CLI::PositiveNumber);
    app.add_option("--repeats", repeats, "Measurements of each; the best counts")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    fh::World world(7);
    for (int i = 0; i < n; ++i) {
        fh::GameObject& o = world.create_object("soldier");
        o.set_tag(fh::soldier_tag);
        o.transform().set_position({world.random().range_float(-100, 100), 0, world.random().range_float(-100, 100)});
        o.add_component<fh::Wander>();
    }
    world.create_object("census").add_component<fh::Census>();
    world.step(fh::HeadlessRunner::frame_time);  // starts everything

    double best = 1e300, floor = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) world.step(fh::HeadlessRunner::frame_time);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(n) * frames));
        floor = std::min(floor, fh::plain_ns_per_object_frame(n, frames));
    }
    std::printf("ns_per_object_frame=%.2f floor_ns=%.2f ratio=%.2f n=%d frames=%d\n", best, floor, best / floor, n, frames);
    return 0;
}
