// A whole level simulated headless, the pilot playing: wall time per level, the game time it
// covers, and the simulation speed in game seconds per wall second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/headless_runner.h"
#include "app/level_shortcut.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "level/game_names.h"
#include "engine/core/process_static.h"

namespace fh {
namespace {

// One profile folder per process: two runs side by side (an old build and a new) must not
// share the saved data.
std::filesystem::path bench_profile(const char* what) {
    return std::filesystem::temp_directory_path() / (std::string(what) + "_" + std::to_string(::getpid()));
}

RunnerOptions level_options(int level, const std::filesystem::path& profile) {
    RunnerOptions o;
    o.headless = true;
    o.quiet = true;
    o.seed = 1;
    o.level = level;
    o.profile_dir = profile.string();
    return o;
}

void BM_WholeLevel(benchmark::State& state) {
    const auto profile = bench_profile("fh_bench_level");
    double game_seconds = 0, total_game_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(profile);
        reset_process_statics();
        RunnerOptions o = level_options(static_cast<int>(state.range(0)), profile);
        o.autoplay = true;
        HeadlessRunner runner(o);
        state.ResumeTiming();
        runner.start();
        while (!runner.finished()) runner.frame();
        game_seconds = runner.world().time().now;
        total_game_seconds += game_seconds;
    }
    state.counters["game_seconds"] = game_seconds;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(total_game_seconds, benchmark::Counter::kIsRate);
    std::filesystem::remove_all(profile);
}

// The level scene loading, as a restart does it: the scene file, the layout, the creatures and
// the navigation mesh, up to the end of the level's first frame.
void BM_LevelLoad(benchmark::State& state) {
    const auto profile = bench_profile("fh_bench_level_load");
    std::filesystem::remove_all(profile);
    reset_process_statics();
    HeadlessRunner runner(level_options(static_cast<int>(state.range(0)), profile));
    runner.start();
    SceneManager& scenes = runner.world().system<SceneManager>();
    for (int i = 0; i < 600 && scenes.active_scene() != scene::level; ++i) runner.frame();
    if (scenes.active_scene() != scene::level) state.SkipWithError("the level never came up");
    for (auto _ : state) {
        scenes.load_now(std::string(scene::level));
        runner.frame();
    }
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_LevelLoad)->Arg(1)->Arg(21)->Arg(22)->Arg(84)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(11)->Arg(21)->Arg(83)->Arg(84)->UseRealTime()->Unit(benchmark::kMillisecond);

// The heaviest soldier level (five waves, helicopters, armoured cars, rockets), the pilot
// playing: the game's logic time per frame once play runs, mean and worst, in milliseconds.
// The loading frames are left out (BM_LevelLoad measures them).
void BM_SoldierLevelFrame(benchmark::State& state) {
    const auto profile = bench_profile("fh_bench_soldiers");
    double total = 0, worst = 0;
    long frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(profile);
        reset_process_statics();
        RunnerOptions o;
        o.headless = o.quiet = o.autoplay = true;
        o.seed = 1;
        o.level = static_cast<int>(state.range(0));
        o.profile_dir = profile.string();
        HeadlessRunner runner(o);
        runner.start();
        while (!runner.finished()) {
            const bool playing = runner.world().find_with_tag("enemy_spawner") && runner.world().time().scale > 0;
            const auto before = std::chrono::steady_clock::now();
            runner.frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            if (!playing) continue;
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
    }
    state.counters["frame_mean_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frame_worst_ms"] = worst;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_SoldierLevelFrame)->Arg(27)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fh
