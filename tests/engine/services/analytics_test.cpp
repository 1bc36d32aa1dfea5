/*
 * Drives the event system of a `World` against real files and, where delivery matters, a local
 * HTTP server. An event is followed from the line `send()` appends to the JSON file, through the
 * queue used once a collector is set, to the post made while frames are stepped and consent is
 * given. Results are read back from disk and compared with the counters for queued, posted,
 * dropped and lost events. Collector and consent are set before the first `send()`, and delivery
 * then needs `frames()` to keep stepping the world.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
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
        // The process id and the test name make the folder unique, so test processes running side
        // by side do not share files.
        dir = fs::temp_directory_path() /
              ("fh_analytics_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that does not exist gives an empty vector, because the first `getline` fails. A line
    // that is not complete JSON makes `parse` throw and fails the test, so the size checks also
    // prove that the lines are whole.
    std::vector<nlohmann::json> lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // Frames with real waits between them, so the HTTP transfers move on.
    void frames(World& world, int n) {
        // World time runs ahead of the clock here: 180 frames are 3 s for the world, but the
        // sleeps alone take only 0.36 s.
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
    const auto got = lines(dir / "analytics.jsonl");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["name"], "FH_Level_Start");
    EXPECT_EQ(got[0]["fields"]["level_number"], 3);
    EXPECT_TRUE(got[0]["time"].get<std::string>().ends_with("Z"));
    EXPECT_NE(got[0]["id"], got[1]["id"]);
    EXPECT_EQ(a.queued(), 0u) << "no collector, no queue";
}

TEST_F(AnalyticsTest, BatchesReachTheCollectorOnce) {
    // The extra text is pasted unquoted into a shell command, so this path must hold no spaces or
    // shell characters.
    PromoServer server("", "--collect-file " + (dir / "collected.jsonl").string());
    ASSERT_TRUE(server.up());
    // Declared after the server, so the world is destroyed first, while the server is still
    // running.
    World world;
    auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
    a.set_collector(server.base() + "collect", {.batch_size = 2, .interval_seconds = 0.5f});
    a.set_consent([] { return DataConsent::Agreed; });
    for (int i = 0; i < 5; ++i) a.send("FH_Level_Start", {{"level_number", i}});
    // The loop allows up to 300 frames, 5 s of world time, and stops when the queue is empty.
    // `posted()` is read straight afterwards, so an event has to stay counted in `queued()` until
    // its delivery is confirmed. Five events do not divide into batches of two, so the odd one
    // must go out as well.
    for (int i = 0; i < 300 && a.queued() > 0; ++i) frames(world, 1);
    EXPECT_EQ(a.posted(), 5u);
    const auto got = lines(dir / "collected.jsonl");
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[4]["fields"]["level_number"], 4);
}

TEST_F(AnalyticsTest, AFailingCollectorBacksOffAndTheQueueStaysBounded) {
    PromoServer server("collector-fail");
    ASSERT_TRUE(server.up());
    World world;
    auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
    a.set_collector(server.base() + "collect", {.batch_size = 1, .max_queue = 3, .max_backoff_seconds = 4});
    a.set_consent([] { return DataConsent::Agreed; });
    a.send("first", {});
    // The first post fails at once; the next waits 1 s, then 2 s: a handful of posts in 3 s.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 180; ++i) frames(world, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "no frame waits on the collector";
    // With "first" these make eleven events. None is delivered and three stay queued, so the rest
    // have to show up in `dropped()`. The limit applies to the queue alone, which is why the file
    // is still expected to hold eleven lines.
    for (int i = 0; i < 10; ++i) a.send("more", {{"n", i}});
    EXPECT_EQ(a.queued(), 3u);
    EXPECT_EQ(a.posted(), 0u);
    EXPECT_GT(a.dropped(), 0u);
    EXPECT_EQ(lines(dir / "analytics.jsonl").size(), 11u) << "the file keeps every event";
}

// With the data question unanswered events wait; refused, none leaves the machine and the
// file says which were kept back.
TEST_F(AnalyticsTest, NothingIsPostedWithoutTheDataConsentAndTheFileSaysWhatWasKeptBack) {
    PromoServer server("", "--collect-file " + (dir / "collected.jsonl").string());
    ASSERT_TRUE(server.up());
    World world;
    auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
    // A batch of one and an interval of zero leave no other reason to wait, so an event still
    // queued after 30 frames is held by the consent answer.
    a.set_collector(server.base() + "collect", {.batch_size = 1, .interval_seconds = 0});
    DataConsent answer = DataConsent::Unanswered;
    // The callback captures `answer` by reference, so assigning to the variable later changes what
    // the system is told without another `set_consent()`.
    a.set_consent([&] { return answer; });
    a.send("waiting", {});
    frames(world, 30);
    EXPECT_EQ(a.queued(), 1u) << "held until the player answers";
    answer = DataConsent::Refused;
    // These frames let the system notice the refusal before the next event is sent. That fixes the
    // order of the file: the waiting event, a line listing its id as kept back, then "after_no"
    // marked as kept back itself.
    frames(world, 2);
    a.send("after_no", {});
    frames(world, 30);
    EXPECT_EQ(a.queued(), 0u);
    EXPECT_EQ(a.posted(), 0u);
    EXPECT_FALSE(fs::exists(dir / "collected.jsonl")) << "the collector heard nothing";
    const auto got = lines(dir / "analytics.jsonl");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1]["kept_back"], nlohmann::json::array({got[0]["id"]})) << "the waiting event, by id";
    EXPECT_EQ(got[2]["name"], "after_no");
    EXPECT_EQ(got[2]["kept_back"], true);
}

// The local file: rotated at its size, a damaged last line closed before the next event, and
// only ever a plain file, so a FIFO or a link never holds the start-up nor writes elsewhere.
TEST_F(AnalyticsTest, TheFileIsRotatedMendedAndOnlyEverAPlainFile) {
    const fs::path file = dir / "analytics.jsonl";
    std::ofstream(file, std::ios::binary) << "{\"time\": \"2026-01-01T00:00:00Z\", \"na";  // cut off by a crash
    {
        World world;
        auto& a = world.add_system<Analytics>(file);
        a.send("after_crash", {});
        std::ifstream in(file);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(nlohmann::json::parse(second)["name"], "after_crash") << "a line of its own";
        const AnalyticsFields big = {{std::string(1000, 'f'), 1}};
        // Each line is longer than its 1000-character field name, and the loop runs once more than
        // the limit divided by 1000, so the total must pass the limit. With a limit of 10000 it
        // would send 11 events, over 11000 bytes.
        for (std::uintmax_t i = 0; i <= Analytics::rotate_bytes / 1000; ++i) a.send("big", big);
        EXPECT_LE(fs::file_size(file), Analytics::rotate_bytes);
        EXPECT_TRUE(fs::exists(dir / "analytics.jsonl.1"));
        EXPECT_EQ(a.lost(), 0u);
    }
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    {
        LogCapture log;
        World world;
        // Opening a FIFO for writing normally blocks until a reader appears, so a plain open would
        // hang the test here.
        world.add_system<Analytics>(file).send("to_a_fifo", {});  // returns: nobody reads the FIFO
        EXPECT_TRUE(log.contains("not a plain file"));
    }
    fs::remove(file);
    std::ofstream(dir / "elsewhere") << "";
    fs::create_symlink(dir / "elsewhere", file);
    {
        LogCapture log;
        World world;
        world.add_system<Analytics>(file).send("through_a_link", {});
        EXPECT_TRUE(log.contains("not a plain file"));
    }
    EXPECT_EQ(fs::file_size(dir / "elsewhere"), 0u);
}

// A full disk: the events that did not reach the file are counted and said once.
TEST_F(AnalyticsTest, EventsLostToAFullDiskAreCounted) {
    // The mount is tried only as root, and a skip leaves nothing mounted. Once mounted, the tmpfs
    // covers `dir` and has to be detached before `TearDown()` removes the folder.
    if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    {
        LogCapture log;
        World world;
        auto& a = world.add_system<Analytics>(dir / "analytics.jsonl");
        a.send("fits", {});
        {
            // Flushing after each block makes a full disk show up as a stream error, which ends
            // the loop. At most 16 blocks of 4096 bytes fit in 64k.
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) filler.flush();
        }
        for (int i = 0; i < 5; ++i) a.send("no_room", {{std::string(8192, 'n'), i}});  // more than a page each
        EXPECT_EQ(a.lost(), 5u);
        EXPECT_EQ(log.count("could not be written"), 1) << "one line, not one an event";
    }
    ::umount2(dir.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace fh
