/*
 * Changes two process-wide values through their wrappers, then checks that one reset call returns
 * each to the value it was built with.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/process_static.h"

namespace fh {
namespace {

struct Shared {
    static inline ProcessStatic<int> lives{3};
    static inline ProcessStatic<std::string> link{"https://example.org/"};
};

TEST(ProcessStatic, ReadsAndWritesAsItsValueAndStartsOverAtItsOwnInitialValue) {
    Shared::lives -= 1;
    ++Shared::lives;
    // Runs on 3 - 1 + 1 = 3, so the result is 12.
    Shared::lives = Shared::lives * 4;
    Shared::link.value() += "rate";
    EXPECT_EQ(Shared::lives, 12);
    EXPECT_EQ(Shared::link.value(), "https://example.org/rate");
    reset_process_statics();
    EXPECT_EQ(Shared::lives, 3);
    EXPECT_EQ(Shared::link.value(), "https://example.org/");
}

}  // namespace
}  // namespace fh
