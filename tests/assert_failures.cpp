// Linked into every test program: an engine invariant that breaks (FH_ASSERT) fails the test
// that broke it, naming the check and its place, where the program would otherwise stop.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/assert.h"

namespace fh {
namespace {

void fail_the_running_test(const AssertFailure& f) {
    ADD_FAILURE_AT(std::string(f.file).c_str(), f.line)
        << "assertion failed: " << f.expression << " (" << f.message << ")";
}

[[maybe_unused]] const AssertHook installed_failure_hook = set_assert_hook(&fail_the_running_test);

}  // namespace
}  // namespace fh
