#pragma once
// Runs the game without a window: loads a scene (or a level) and advances whole frames of
// 1/60 s as fast as the machine allows, fed by an input script or the autostart tap. The same
// engine and game code as the windowed game.
#include <functional>
#include <memory>
#include <optional>

#include "app/runner_options.h"

namespace fh {

class World;
class ScriptDriver;
class Pilot;
class FlowPilot;

class HeadlessRunner {
public:
    explicit HeadlessRunner(const RunnerOptions& options);
    ~HeadlessRunner();

    // Sets up the runtime and loads the first scene; false (with a line on stderr) when
    // something the run needs does not load. `before_load` sees the runtime just before the
    // first scene loads (the windowed game puts in its screen size and sound device).
    bool start(const std::function<void(World&)>& before_load = {});
    // One frame: scripted input, the autostart tap, then the world's frame.
    void frame(float dt = frame_time);
    // start, run to the end the options ask for, report; the process exit code.
    int run();

    World& world() { return *world_; }
    // The result sent with "game_is_ended", once it has been.
    std::optional<bool> result() const { return result_; }
    // Level results so far, and how many of them were wins.
    int results() const { return results_; }
    int wins() const { return wins_; }
    // Whether the run is over: the frames asked for, or two real seconds after the result
    // (after the K-th result of a campaign), or a level's game-time or real-time limit, a
    // scene that did not load, or the game quit.
    bool finished() const;
    // `--level N` failed: the level cannot be started from the menu.
    bool failed() const { return failed_; }

    static constexpr float frame_time = 1.f / 60.f;

private:
    struct LogToTrace;
    void try_autostart();
    void request_level();
    bool campaign() const;
    int wanted_results() const;

    RunnerOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<LogToTrace> log_to_trace_;
    std::unique_ptr<ScriptDriver> script_;
    std::unique_ptr<Pilot> pilot_;
    std::unique_ptr<FlowPilot> flow_pilot_;
    std::optional<bool> result_;
    double result_real_time_ = 0;  // when the last result came (or the run began)
    double result_game_time_ = 0;
    int results_ = 0;
    int wins_ = 0;
    bool autostarted_ = false;
    bool level_requested_ = false;
    bool failed_ = false;
};

}  // namespace fh
