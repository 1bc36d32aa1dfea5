#pragma once
// `--export-profile FILE` and `--import-profile FILE`: the player's profile written to one file,
// or replaced by one, without starting the game. Exit 0 when done, 1 when the file could not
// be written or was refused (then nothing is replaced).
#include "app/runner_options.h"

namespace fh {

int transfer_profile(const RunnerOptions& options);

}  // namespace fh
