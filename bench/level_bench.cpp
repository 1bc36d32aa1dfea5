// A whole level simulated headless, the pilot playing: wall time per level and the game time
// it covers.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/headless_runner.h"
#include "engine/core/world.h"
#include "level/process_statics.h"

namespace fh {
namespace {

void BM_WholeLevel(benchmark::State& state) {
    const auto profile = std::filesystem::temp_directory_path() / "fh_bench_level";
    double game_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(profile);
        reset_process_statics();
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.autoplay = true;
        o.seed = 1;
        o.level = static_cast<int>(state.range(0));
        o.profile_dir = profile.string();
        HeadlessRunner runner(o);
        state.ResumeTiming();
        runner.start();
        while (!runner.finished()) runner.frame();
        game_seconds = runner.world().time().now;
    }
    state.counters["game_seconds"] = game_seconds;
    std::filesystem::remove_all(profile);
}
// From nothing to the level's first frame: the scene load, the build of the layout and the
// creatures, and the navigation mesh.
void BM_LevelLoad(benchmark::State& state) {
    // A returning player's profile: the store exists, as it does on every load but the first.
    const auto profile = std::filesystem::temp_directory_path() / "fh_bench_level_load";
    std::filesystem::remove_all(profile);
    for (auto _ : state) {
        state.PauseTiming();
        reset_process_statics();
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.seed = 1;
        o.level = static_cast<int>(state.range(0));
        o.profile_dir = profile.string();
        HeadlessRunner runner(o);
        state.ResumeTiming();
        runner.start();
        runner.frame();
    }
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_LevelLoad)->Arg(1)->Arg(21)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(11)->Arg(21)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fh
