#pragma once
// Runs the game in a window: the same set-up and frame as the headless runner, driven by
// real frame times, drawn by the GL renderer, with mouse, touch and keyboard input and sound
// through the audio device.
#include "app/runner_options.h"

namespace fh {

// The process exit code: 0 after a normal quit or a written screenshot, 2 when the game does
// not load, 3 when no window can be opened.
int run_windowed(const RunnerOptions& options);

}  // namespace fh
