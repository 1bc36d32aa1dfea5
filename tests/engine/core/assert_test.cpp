/*
 * Checks that a failed FH_ASSERT hands its expression, message and line to the installed hook,
 * that a check which holds calls nothing, and that the default hook ends the program.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/assert.h"

namespace fh {
namespace {

// The hook captures nothing, so it leaves its text here.
std::string seen;

TEST(Assert, AFailedCheckReachesTheInstalledHookWithItsPlace) {
    const AssertHook previous = set_assert_hook([](const AssertFailure& f) {
        // The line becomes a plain 1 for positive, so moving the test does not break it.
        seen = std::string(f.expression) + "|" + std::string(f.message) + "|" + std::to_string(f.line > 0);
    });
    const int packs = 5;
    FH_ASSERT(packs == 5, "never seen");
    EXPECT_EQ(seen, "");
    FH_ASSERT(packs < 5, "five packs at most");
    EXPECT_EQ(seen, "packs < 5|five packs at most|1");
    set_assert_hook(previous);
}

TEST(AssertDeathTest, TheDefaultHookStopsTheProgram) {
    // Test programs fail the test instead; the default is put back for this one.
    EXPECT_DEATH(
        {
            set_assert_hook(nullptr);
            FH_ASSERT(1 + 1 == 3, "arithmetic");
        },
        "assertion failed: 1 \\+ 1 == 3 \\(arithmetic\\)");
}

}  // namespace
}  // namespace fh
