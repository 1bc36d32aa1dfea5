/*
 * Runs RemoteConfig against a local PromoServer, first with a good document and then with three
 * kinds of broken reply. Each test adds the system to a fresh World, points it at the server,
 * subscribes a counter and hands both to a helper that steps the world until the request ends. The
 * counter is what tells a completed fetch from a failed one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/remote_config.h"
#include "promo_server.h"

namespace fh {
namespace {

using testing::PromoServer;

// Returns the subscriber count once the request is over. The 1 ms sleep gives the request real
// time between steps, and the cap of 2000 turns ends the wait if the fetch never finishes.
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

}  // namespace
}  // namespace fh
