/*
 * Checks a remote configuration system against a local promo server, from the request to what the
 * game then reads. Each test starts a server, gives a World the system, subscribes a counter and
 * lets fetch() step the world until the request ends. A good document changes the values and
 * raises the counter; a refused one leaves the counter at 0 and a line in the log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/remote_config.h"
#include "promo_server.h"

namespace fh {
namespace {

using testing::PromoServer;

// Starts a request and steps the world until it ends or 2000 passes are used up: about 33 seconds
// of stepped time, but at least 2 seconds of real time for the server to answer. Returns the
// running count, so callers begin with a fresh counter.
int fetch(World& world, RemoteConfig& rc, int* told) {
    rc.fetch();
    for (int i = 0; i < 2000 && rc.fetching(); ++i) {
        world.step(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *told;
}

TEST(RemoteConfig, ReadsTheDocumentAndTellsSubscribers) {
    PromoServer server;
    ASSERT_TRUE(server.up());
    World world;
    auto& rc = world.add_system<RemoteConfig>();
    rc.set_url(server.base() + "config.json");
    int told = 0;
    rc.subscribe([&] { ++told; });
    EXPECT_TRUE(rc.get_bool("IsHoliday", true)) << "the default before any fetch";
    EXPECT_EQ(fetch(world, rc, &told), 1);
    // The same default was passed before the fetch and came back true, so this false can only come
    // from the document.
    EXPECT_FALSE(rc.get_bool("IsHoliday", true));
}

TEST(RemoteConfig, AFailedOrUnreadableFetchCompletesForNobody) {
    for (const char* flag : {"status-500", "html-as-jpeg", "truncated"}) {
        PromoServer server(flag);
        ASSERT_TRUE(server.up());
        World world;
        auto& rc = world.add_system<RemoteConfig>();
        // The truncated and status flags break the document itself; an HTML page stands in for
        // a document that is not JSON.
        rc.set_url(server.base() + (std::string(flag) == "html-as-jpeg" ? "inst/1.jpg" : "config.json"));
        int told = 0;
        const int id = rc.subscribe([&] { ++told; });
        LogCapture log;
        EXPECT_EQ(fetch(world, rc, &told), 0) << flag;
        EXPECT_FALSE(log.lines().empty()) << flag;
        rc.unsubscribe(id);
    }
}

// A document of a few MiB of "[" once took hundreds of MB to parse: too large or too deep is
// refused before the parse, and the game keeps what it had.
TEST(RemoteConfig, ADocumentTooLargeOrTooDeepIsRefusedUnparsed) {
    const auto site = std::filesystem::temp_directory_path() / ("fh_rc_site_" + std::to_string(::getpid()));
    std::filesystem::create_directories(site);
    std::ofstream(site / "huge.json") << std::string(1 << 20, '[');
    // Valid JSON whose arrays nest 40 deep inside the object, so only its depth can have it
    // refused.
    std::ofstream(site / "deep.json") << "{\"IsHoliday\": true, \"x\": " << std::string(40, '[') << std::string(40, ']') << "}";
    // Real nesting is the object and three arrays; the brackets inside the string must not count
    // as depth.
    std::ofstream(site / "fine.json") << "{\"IsHoliday\": true, \"x\": [[[\"[[[[[[[[[[[[[[[[[[[[[[\"]]]}";
    PromoServer server("", "--site " + site.string());
    ASSERT_TRUE(server.up());
    for (const char* file : {"huge.json", "deep.json", "fine.json"}) {
        SCOPED_TRACE(file);
        World world;
        auto& rc = world.add_system<RemoteConfig>();
        rc.set_url(server.base() + file);
        int told = 0;
        rc.subscribe([&] { ++told; });
        LogCapture log;
        const bool fine = std::string(file) == "fine.json";
        EXPECT_EQ(fetch(world, rc, &told), fine ? 1 : 0);
        EXPECT_EQ(rc.get_bool("IsHoliday", false), fine);
        EXPECT_EQ(log.contains("larger or deeper than a configuration"), !fine);
    }
    std::filesystem::remove_all(site);
}

}  // namespace
}  // namespace fh
