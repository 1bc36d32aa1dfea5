/*
 * Runs the event recorder against real files and, in two of the tests, a real local collector
 * process. An event is written to a JSON-lines file in the test's own folder and, once a collector
 * is set, also joins a queue that is posted in batches while the world is stepped. The tests read
 * the file back and compare it with the queued, posted and dropped counts. Stepping needs real
 * sleeps in between, because the transfers run in wall-clock time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "engine/services/http_client.h"
#include "promo_server.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using testing::PromoServer;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("fh_analytics_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A missing file reads as no lines, while a line that is not whole JSON makes the parser throw
    // and so fails the test.
    std::vector<nlohmann::json> lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // Frames with real waits between them, so the HTTP transfers move on.
    void frames(World& world, int n) {
        for (int i = 0; i < n; ++i) {
            world.step(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    fs::path dir;
};

TEST_F(AnalyticsTest, EachEventIsAppendedOnceWithTimeIdNameAndFields) {
    World world;
    auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
    a.send("FH_Level_Start", {{"level_number", 3}});
    a.send("FH_For_Vanta", {{"_Ad_count", 1}});
    // Read back before any step, so the lines must be in the file once send has returned.
    const auto got = lines(dir / "analytics.jsonl");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["name"], "FH_Level_Start");
    EXPECT_EQ(got[0]["fields"]["level_number"], 3);
    EXPECT_TRUE(got[0]["time"].get<std::string>().ends_with("Z"));
    EXPECT_NE(got[0]["id"], got[1]["id"]);
    EXPECT_EQ(a.queued(), 0u) << "no collector, no queue";
}

TEST_F(AnalyticsTest, BatchesReachTheCollectorOnce) {
    PromoServer server("", "--collect-file " + (dir / "collected.jsonl").string());
    ASSERT_TRUE(server.up());
    World world;
    auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
    a.set_collector(server.base() + "collect", {.batch_size = 2, .interval_seconds = 0.5f});
    // Five events in batches of two leave one over, so a client that waited for full batches would
    // never empty the queue.
    for (int i = 0; i < 5; ++i) a.send("FH_Level_Start", {{"level_number", i}});
    for (int i = 0; i < 300 && a.queued() > 0; ++i) frames(world, 1);
    EXPECT_EQ(a.posted(), 5u);
    const auto got = lines(dir / "collected.jsonl");
    // An event posted twice would make six lines here.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[4]["fields"]["level_number"], 4);
}

TEST_F(AnalyticsTest, AFailingCollectorBacksOffAndTheQueueStaysBounded) {
    PromoServer server("collector-fail");
    ASSERT_TRUE(server.up());
    World world;
    auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
    a.set_collector(server.base() + "collect", {.batch_size = 1, .max_queue = 3, .max_backoff_seconds = 4});
    a.send("first", {});
    // The first post fails at once; the next waits 1 s, then 2 s: a handful of posts in 3 s.
    const auto started = std::chrono::steady_clock::now();
    // These 180 frames are 3 s of world time but only about 0.4 s of sleeping, so a frame that
    // blocked on the collector would show in the elapsed time.
    for (int i = 0; i < 180; ++i) frames(world, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "no frame waits on the collector";
    for (int i = 0; i < 10; ++i) a.send("more", {{"n", i}});
    // Eleven events were sent and none delivered, so a queue held at three must have dropped some.
    EXPECT_EQ(a.queued(), 3u);
    EXPECT_EQ(a.posted(), 0u);
    EXPECT_GT(a.dropped(), 0u);
    EXPECT_EQ(lines(dir / "analytics.jsonl").size(), 11u) << "the file keeps every event";
}

}  // namespace
}  // namespace fh
