// The game's two programs share this entry. `fernhollow` holds the headless runner only, so a
// headless run loads no window, GL or sound libraries; asked for a window, it hands its command
// line to `fernhollow_window` in its own folder, which holds the window front end as well.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/headless_runner.h"
#include "app/profile_transfer.h"
#include "app/runner_options.h"
#ifdef FH_WINDOW_PROGRAM
#include "app/windowed_runner.h"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

bool display_available() {
#ifdef __EMSCRIPTEN__
    // A page has its canvas; the same program under node has none.
    return EM_ASM_INT({ return typeof document !== 'undefined'; }) != 0;
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int run_headless(const fh::RunnerOptions& options) {
    fh::HeadlessRunner runner(options);
    return runner.run();
}

#ifdef FH_WINDOW_PROGRAM
int open_window(char**, const fh::RunnerOptions& options) { return fh::run_windowed(options); }
#else
// Returns only when the window program cannot be started: 3, as for a window that cannot open.
int open_window(char** argv, const fh::RunnerOptions&) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path window = (error ? std::filesystem::path(argv[0]) : self).parent_path() / "fernhollow_window";
    std::fflush(nullptr);
    execv(window.c_str(), argv);
    std::fprintf(stderr, "fernhollow: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
    return 3;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    fh::RunnerOptions options;
    if (auto code = fh::parse_options(argc, argv, options)) return *code;
    if (!options.export_profile.empty() || !options.import_profile.empty()) return fh::transfer_profile(options);
    if (options.headless) return run_headless(options);
    if (display_available()) {
        const int code = open_window(argv, options);
        if (code != 3) return code;
        std::fprintf(stderr, "fernhollow: no window could be opened\n");
    }
    // Without a screen, show what the game does: the pilot plays a level and the result is printed.
    std::fprintf(stderr, "fernhollow: no display; the pilot plays level %d headless\n",
                 options.level > 0 ? options.level : 1);
    options.headless = true;
    if (options.level <= 0 && options.scene.empty()) options.level = 1;
    options.autoplay = true;
    return run_headless(options);
}
