// The engine's cost per object: whole frames of the headless frame loop over N wandering
// objects that re-arm a delayed call every 2 s, with one more object counting them by tag
// every 6th frame. Prints one line: ns_per_object_frame=<ns> n=<N> frames=<F>.
#include <chrono>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "engine/core/world.h"

namespace fh {
namespace {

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

}  // namespace
}  // namespace fh

int main(int argc, char** argv) {
    int n = 1000, frames = 600;
    CLI::App app{"Engine cost per object and frame"};
    app.add_option("--n", n, "Objects")->check(CLI::PositiveNumber);
    app.add_option("--frames", frames, "Frames")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    fh::World world(7);
    for (int i = 0; i < n; ++i) {
        fh::GameObject& o = world.create_object("soldier");
        o.set_tag(fh::soldier_tag);
        o.transform().set_position({world.random().range_float(-100, 100), 0, world.random().range_float(-100, 100)});
        o.add_component<fh::Wander>();
    }
    world.create_object("census").add_component<fh::Census>();
    // Kept outside the timed loop, so the one-off cost of start() is not spread over the measured
    // frames.
    world.step(fh::HeadlessRunner::frame_time);  // starts everything

    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) world.step(fh::HeadlessRunner::frame_time);
    const auto t1 = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
    // With n=1000 and frames=600 the divisor is 600,000, so 6,000,000 ns prints as 10.00. The cast
    // comes before the multiplication because n * frames could overflow an int. Both options are
    // checked as positive, so the divisor is not zero. The census object's work is in the time but
    // not in n.
    std::printf("ns_per_object_frame=%.2f n=%d frames=%d\n", ns / (static_cast<double>(n) * frames), n, frames);
    return 0;
}
