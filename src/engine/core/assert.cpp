/*
 * Holds the current hook for failed checks and passes each failure to it.
 */
#include "engine/core/assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace fh {

namespace {

void log_and_abort(const AssertFailure& f) {
    log_line("assertion failed: " + std::string(f.expression) + " (" + std::string(f.message) + ") at " +
             std::string(f.file) + ":" + std::to_string(f.line));
    std::abort();
}

AssertHook current = &log_and_abort;

}  // namespace

AssertHook set_assert_hook(AssertHook hook) {
    AssertHook previous = current;
    // A null hook becomes the default, so current is never null and assert_failed can call it
    // without a test.
    current = hook ? hook : &log_and_abort;
    return previous;
}

void assert_failed(const AssertFailure& failure) { current(failure); }

}  // namespace fh
