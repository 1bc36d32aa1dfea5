/*
 * Picks how the game runs from the parsed options: headless when asked for, in a window when a
 * display is there, and otherwise headless with the pilot playing.
 */
#include <cstdio>
#include <cstdlib>

#include "app/headless_runner.h"
#include "app/runner_options.h"
#include "app/windowed_runner.h"

namespace {

bool display_available() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x && *x) || (wayland && *wayland);
}

int run_headless(const fh::RunnerOptions& options) {
    fh::HeadlessRunner runner(options);
    return runner.run();
}

}  // namespace

int main(int argc, char** argv) {
    fh::RunnerOptions options;
    if (auto code = fh::parse_options(argc, argv, options)) return *code;
    if (options.headless) return run_headless(options);
    if (display_available()) {
        const int code = fh::run_windowed(options);
        // Only code 3 falls through to the headless run; any other ends the process.
        if (code != 3) return code;
        std::fprintf(stderr, "fernhollow: no window could be opened\n");
    }
    // Without a screen, show what the game does: the pilot plays a level and the result is printed.
    std::fprintf(stderr, "fernhollow: no display; the pilot plays level %d headless\n",
                 options.level > 0 ? options.level : 1);
    options.headless = true;
    // A requested scene or level is kept; with neither, level 0 becomes 1.
    if (options.level <= 0 && options.scene.empty()) options.level = 1;
    options.autoplay = true;
    return run_headless(options);
}
