#pragma once
// Runs the game without a window: loads a scene and advances whole frames of 1/60 s, as
// fast as the machine allows. The same engine and game code as the windowed game.
#include <memory>

#include "app/runner_options.h"

namespace fh {

class World;

class HeadlessRunner {
public:
    explicit HeadlessRunner(const RunnerOptions& options);
    ~HeadlessRunner();

    // Sets up the runtime and loads the first scene; false (with a line on stderr) when the
    // scene does not load.
    bool start();
    void run_frames(int frames);
    // start, run the requested frames, report; the process exit code.
    int run();

    World& world() { return *world_; }

    static constexpr float frame_time = 1.f / 60.f;

private:
    struct LogToTrace;
    RunnerOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<LogToTrace> log_to_trace_;
};

}  // namespace fh
