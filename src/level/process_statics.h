#pragma once
namespace fh {

// Returns every static of the game to its value at process start, as a new process would
// have it. Tests that play several levels in one process call it between them.
void reset_process_statics();

}  // namespace fh
