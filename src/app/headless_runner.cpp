#include "app/headless_runner.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/pref_store.h"
#include "engine/services/profile.h"

namespace fh {

// While a trace is written, every log line is in it too.
struct HeadlessRunner::LogToTrace {
    explicit LogToTrace(World& world)
        : sink([&world](std::string_view line) { trace(world, "log", {{"text", std::string(line)}}); }) {}
    LogSink sink;
};

HeadlessRunner::HeadlessRunner(const RunnerOptions& options) : options_(options) {}

HeadlessRunner::~HeadlessRunner() {
    log_to_trace_.reset();
    world_.reset();
}

bool HeadlessRunner::start() {
    set_log_to_stderr(!options_.quiet);
    world_ = std::make_unique<World>(options_.seed);
    World& w = *world_;
    w.add_system<Assets>(options_.data_dir.empty() ? Assets::default_root() : std::filesystem::path(options_.data_dir));
    if (!options_.trace_file.empty()) {
        if (!w.add_system<Trace>().open(options_.trace_file)) {
            std::fprintf(stderr, "fernhollow: cannot write the trace %s\n", options_.trace_file.c_str());
            return false;
        }
        log_to_trace_ = std::make_unique<LogToTrace>(w);
    }
    const std::filesystem::path profile =
        options_.profile_dir.empty() ? default_profile_dir() : std::filesystem::path(options_.profile_dir);
    w.add_system<PrefStore>(profile / "prefs.db");
    const std::string scene = options_.scene.empty() ? startup_scene : options_.scene;
    try {
        w.system<SceneManager>().load_now(scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fernhollow: %s\n", e.what());
        return false;
    }
    return true;
}

void HeadlessRunner::run_frames(int frames) {
    for (int i = 0; i < frames; ++i) world_->step(frame_time);
}

int HeadlessRunner::run() {
    if (!start()) return 2;
    run_frames(options_.frames);
    const Time& t = world_->time();
    std::printf("ran scene=%s frames=%llu game_seconds=%.3f\n", world_->system<SceneManager>().active_scene().c_str(),
                static_cast<unsigned long long>(t.frame), t.now);
    return 0;
}

}  // namespace fh
