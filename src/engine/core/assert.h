#pragma once
// Asserts guard our own invariants (never bad data, which is logged and replaced). A failed
// check calls the installed hook; the default one logs the line and aborts, so a bug stops
// where it happened. Tests install a hook of their own to see a check fail.
#include <string_view>

namespace fh {

struct AssertFailure {
    std::string_view expression;
    std::string_view message;
    std::string_view file;
    int line;
};

using AssertHook = void (*)(const AssertFailure&);

// Installs `hook` (null: the default) and returns the one it replaces.
AssertHook set_assert_hook(AssertHook hook);

void assert_failed(const AssertFailure& failure);

}  // namespace fh

// Checked in every build: the checks are cheap and guard what must never happen.
#define FH_ASSERT(condition, message) \
    ((condition) ? void(0) : ::fh::assert_failed({#condition, (message), __FILE__, __LINE__}))
