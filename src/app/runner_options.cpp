#include "app/runner_options.h"

#include <CLI/CLI.hpp>

namespace fh {

std::optional<int> parse_options(int argc, char** argv, RunnerOptions& out) {
    CLI::App app{"Fernhollow: a first-person sniper hunting game"};
    app.add_flag("--headless", out.headless, "Run without a window, at fixed 1/60 s frames");
    app.add_option("--scene", out.scene, "Scene to load from data/scenes (default: the start-up scene)");
    app.add_option("--frames", out.frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", out.seed, "Seed of the random generator");
    app.add_option("--profile", out.profile_dir, "Folder for the player's saved data (default: the user data folder)");
    app.add_option("--data", out.data_dir, "Data folder (default: the packaged data)")->check(CLI::ExistingDirectory);
    app.add_option("--trace", out.trace_file, "Write a trace, one JSON object per line");
    app.add_flag("--quiet", out.quiet, "Do not echo the game's log lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

}  // namespace fh
