#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/script_driver.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/process_statics.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_runner_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.headless = true;
        options.quiet = true;
        options.profile_dir = (dir / "profile").string();
        options.trace_file = (dir / "trace.jsonl").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        reset_process_statics();
    }
    std::vector<nlohmann::json> trace_lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(options.trace_file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path dir;
    RunnerOptions options;
};

TEST_F(Runner, FreshProfileHoldsTheFirstRunValuesAfterOneFrameAndTheTraceSaysSo) {
    options.frames = 1;
    {
        HeadlessRunner runner(options);
        ASSERT_EQ(runner.run(), 0);
    }
    World reader;
    auto& prefs = reader.add_system<PrefStore>(dir / "profile" / "prefs.db");
    EXPECT_EQ(prefs.get_int("weapons_unlocked_1"), 1);
    EXPECT_EQ(prefs.get_string("stars_value3"), std::string(61, '0'));
    EXPECT_TRUE(prefs.has_key("total_coins"));

    const auto lines = trace_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["ev"], "scene_loaded");
    EXPECT_EQ(lines.front()["scene"], "preloading");
    int pref_sets = 0;
    for (const auto& l : lines) {
        for (const char* key : {"frame", "t", "rt", "ev"}) EXPECT_TRUE(l.contains(key)) << l.dump();
        if (l["ev"] == "pref_set" && l["key"] == "total_coins") {
            EXPECT_EQ(l["kind"], "int");
        }
        pref_sets += l["ev"] == "pref_set";
    }
    EXPECT_EQ(pref_sets, 29);
}

TEST_F(Runner, MissingSceneFailsClearly) {
    options.scene = "no_such_scene";
    HeadlessRunner runner(options);
    EXPECT_FALSE(runner.start());
}

TEST(Script, ParsesEventsAndNamesTheLineOfABadOne) {
    const auto events = parse_script("# start\n0.5 tap /HUD/start\n\n0.1 drag 100 0 0.5\n2 key Escape\n", "s.txt");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].verb, "drag");
    EXPECT_EQ(events[0].delta, vec2(100, 0));
    EXPECT_EQ(events[1].target, "/HUD/start");
    try {
        parse_script("1 tap /a\n2 jump\n", "s.txt");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "s.txt:2: unknown verb 'jump'");
    }
}

}  // namespace
}  // namespace fh
