// Costs of the engine core's hot paths: frame dispatch, named messages, tag look-ups,
// delayed calls and routines, and allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

// Counting replacements of the global allocator; the compiler cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Relaxed order is enough: only the total matters, and no other memory is published through
    // this counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation here, while operator
    // new has to return a real pointer even for size 0. One byte is requested instead.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must use free(), since the replaced operator new takes its memory from malloc. The
// sized form ignores its size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace fh {
namespace {

constexpr float frame = 1 / 60.f;

struct Ticker : Component {
    int ticks = 0;
    void update() { ++ticks; }
};

void BM_UpdateDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < n; ++i) world.create_object("t").add_component<Ticker>();
    // The first step runs before the timed loop, so starting the components is not counted as
    // dispatch.
    world.step(frame);
    for (auto _ : state) world.step(frame);
    // A rate divides the count by the time, and kInvert turns that over into time per update. For
    // example, 100 iterations over 10,000 tickers are 1,000,000 updates; if they take 0.01 s the
    // counter shows 10 ns.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

struct Receiver : Component {
    float total = 0;
    static void bind(Binding<Receiver>& b) { b.op<&Receiver::damage_is>("damage_is"); }
    void damage_is(float d) { total += d; }
};

struct Virtual {
    virtual ~Virtual() = default;
    virtual void damage_is(float d) = 0;
};
struct VirtualImpl final : Virtual {
    float total = 0;
    void damage_is(float d) override { total += d; }
};

void BM_MessageByName(benchmark::State& state) {
    World world;
    GameObject& o = world.create_object("creature");
    o.add_component<Receiver>();
    const Name message("damage_is");
    const Value arg = 100.f;
    for (auto _ : state) {
        o.send_message(message, arg);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MessageByName);

// The baseline for BM_MessageByName: the same addition with the same argument, reached through a
// vtable instead of a name look-up.
void BM_DirectVirtualCall(benchmark::State& state) {
    VirtualImpl impl;
    Virtual* target = &impl;
    float d = 100.f;
    for (auto _ : state) {
        // Hides what target points to. Otherwise the compiler could see that it is a VirtualImpl
        // and inline the call, leaving no virtual dispatch to measure.
        benchmark::DoNotOptimize(target);
        target->damage_is(d);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectVirtualCall);

void BM_FindAllWithTag(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    const Name tag("enemy_soldier");
    for (int i = 0; i < n; ++i) {
        GameObject& o = world.create_object("o");
        // Tags 20 objects whatever the population: n=1000 tags every 50th, n=100000 every 5000th.
        // The result size stays equal across the three runs, so a difference in time comes from
        // the number of untagged objects. n must be at least 20, or the divisor becomes zero.
        if (i % (n / 20) == 0) o.set_tag(tag);
    }
    std::size_t found = 0;
    for (auto _ : state) {
        const auto& list = world.find_all_with_tag(tag);
        found += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["result"] = static_cast<double>(world.count_with_tag(tag));
}
BENCHMARK(BM_FindAllWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

struct Pinger : Component {
    int pings = 0;
    static void bind(Binding<Pinger>& b) { b.op<&Pinger::ping>("ping"); }
    void ping() {
        ++pings;
        invoke("ping", 0.5f);
    }
    Routine waiter() {
        // Never finishes: each round suspends for half a second, so the routine stays pending for
        // as long as the benchmark runs.
        for (;;) co_await wait_seconds(0.5f);
    }
};

// 1,000 delayed calls and 1,000 routines pending, each coming due every 30 frames.
void BM_DelayedCallsAndRoutines(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        auto& p = world.create_object("p").add_component<Pinger>();
        // Spreads the first calls over half a second: i=15 starts at 0.25 s, i=29 at about 0.48 s.
        // As ping() re-arms at a fixed 0.5 s, the calls keep roughly that spread instead of all
        // coming due in one frame. The routines get no such offset.
        p.invoke("ping", 0.5f * (i % 30) / 30.f);
        p.start_routine(p.waiter());
    }
    for (auto _ : state) world.step(frame);
    state.counters["pending"] = static_cast<double>(world.scheduler().size() + world.routines().count());
}
BENCHMARK(BM_DelayedCallsAndRoutines);

struct Wanderer : Component {
    vec3 target{50, 0, 50};
    int frames = 0;
    void update() {
        ++frames;
        Transform& t = transform();
        // From the origin the target is about 70.7 units away, some 47 s at 1.5 units per second.
        // After that the position is still written each frame, so the transform path keeps being
        // exercised.
        t.set_position(move_towards(t.position(), target, 1.5f * time().delta));
    }
};

// A frame with updates, messages, tag look-ups, delayed calls and routines, once warm.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    World world;
    const Name tag("enemy_soldier"), message("damage_is");
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.create_object("w");
        o.set_tag(tag);
        o.add_component<Wanderer>();
        o.add_component<Receiver>();
        auto& p = o.add_component<Pinger>();
        // No offset here, unlike in BM_DelayedCallsAndRoutines: all 1,000 calls come due together,
        // so the warm-up meets the largest batch. Its 120 frames are 2 s, about four rounds of
        // pings.
        p.invoke("ping", 0.5f);
        p.start_routine(p.waiter());
    }
    for (int i = 0; i < 120; ++i) world.step(frame);  // warm: every list has its capacity
    // Read after the warm-up, so building the world and growing the lists are left out of the
    // difference taken at the end.
    std::size_t before = allocations.load();
    std::size_t frames = 0;
    for (auto _ : state) {
        world.step(frame);
        for (GameObject* o : world.find_all_with_tag(tag)) o->send_message(message, 1.f);
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
}  // namespace fh
