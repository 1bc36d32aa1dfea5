/*
 * Runs the whole game without a window, inside the test process, and judges it by what it leaves
 * behind: exit code, stderr, trace file, saved preferences and the state of its world. A fixture
 * gives each runner test its own folder and options; the test adjusts the options first, then
 * builds a HeadlessRunner and either calls run() for a complete run or start() followed by frame()
 * to step it and look inside. Process-wide statics outlive a runner, so they are reset around each
 * test and between some runs within one. Two tests need no runner and call parse_options and
 * parse_script directly.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/script_driver.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/pref_store.h"
#include "engine/services/promo_server.h"
#include "engine/ui/gui.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics belong to the process, not to a World, so values left by an earlier test in the
        // same binary would otherwise leak into this one.
        reset_process_statics();
        // Process id plus test name keeps test binaries running side by side out of each other's
        // profile; the remove_all below clears what a killed run with the same id may have left.
        dir = fs::temp_directory_path() / ("fh_runner_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.headless = true;
        options.quiet = true;
        options.profile_dir = (dir / "profile").string();
        options.trace_file = (dir / "trace.jsonl").string();
    }
    // The test body's locals are already destroyed here, so runners and stores that lived in it
    // are gone before their folder is deleted.
    void TearDown() override {
        fs::remove_all(dir);
        reset_process_statics();
    }
    // Expects one complete JSON value per line: a blank or half-written line makes parse throw,
    // which fails the test. A trace file that does not exist gives an empty vector.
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
    // The block above has destroyed the runner, so this second store is the profile's only user;
    // two at once is the situation that the test with other_game sets up on purpose.
    World reader;
    auto& prefs = reader.add_system<PrefStore>(dir / "profile" / "prefs.db");
    EXPECT_EQ(prefs.get_int("weapons_unlocked_1"), 1);
    EXPECT_EQ(prefs.get_string("stars_value3"), std::string(61, '0'));
    EXPECT_TRUE(prefs.has_key("total_coins"));

    const auto lines = trace_lines();
    // front() on an empty vector is undefined, so this must stop the test and not merely record a
    // failure.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["ev"], "scene_loaded");
    EXPECT_EQ(lines.front()["scene"], "preloading");
    int pref_sets = 0;
    for (const auto& l : lines) {
        for (const char* key : {"frame", "t", "rt", "ev"}) EXPECT_TRUE(l.contains(key)) << l.dump();
        if (l["ev"] == "pref_set" && l["key"] == "total_coins") {
            EXPECT_EQ(l["kind"], "int");
        }
        // The comparison adds 1 or 0, so repeated writes to one key each count.
        pref_sets += l["ev"] == "pref_set";
    }
    // An exact count: adding or dropping a preference write anywhere in the first frame changes
    // it, and this number has to follow.
    EXPECT_EQ(pref_sets, 29);
}

TEST_F(Runner, MissingSceneFailsClearly) {
    options.scene = "no_such_scene";
    HeadlessRunner runner(options);
    EXPECT_FALSE(runner.start());
}

TEST_F(Runner, ALevelNobodyStartsEndsInBoundedRealTimeAndSaysItGaveUp) {
    options.level = 1;  // no pilot, no script: time stays frozen at the start panel
    options.max_real_seconds = 20;
    ::testing::internal::CaptureStderr();
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no result after"), std::string::npos) << err;
    // The limit is measured on the world's real clock, which must advance even while game time
    // stands still. The tolerance of 0.05 s is three steps of 1/60 s.
    EXPECT_NEAR(runner.world().time().real, 20, 0.05);
}

TEST_F(Runner, ATraceThatCannotBeWrittenIsAnError) {
    options.frames = 5;
    // This Linux device opens normally and fails each write with "no space left", so the error can
    // only be noticed when data is written or flushed, not at opening.
    options.trace_file = "/dev/full";
    ::testing::internal::CaptureStderr();
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("the trace /dev/full could not be written"), std::string::npos);
}

TEST_F(Runner, APlayerWhoseProgressIsNotSavedSeesSoOnScreen) {
    options.frames = 3;
    // Declared before the runner and therefore destroyed after it, so the profile stays taken for
    // the runner's whole life.
    World other_game;  // another game has the profile open
    other_game.add_system<PrefStore>(dir / "profile" / "prefs.db");
    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.start());
    runner.frame();
    bool shown = false;
    // Both phrases have to stand in the same label, so the notice gives its reason along with the
    // fact.
    for (const GuiCommand& c : runner.world().system<Gui>().commands())
        shown |= c.kind == GuiCommandKind::Label && c.text.find("not being saved") != std::string::npos &&
                 c.text.find("in use by another game") != std::string::npos;
    EXPECT_TRUE(shown);
}

// A profile on a disk with no free inodes at start-up: the game shows the player's own
// progress, says on screen that it is not saved, and saves once there is room again.
TEST_F(Runner, AFullDiskAtStartUpShowsTheSavedProgressAndSavesOnceThereIsRoom) {
    const fs::path profile = dir / "profile";
    fs::create_directories(profile);
    // The root check comes first, so an ordinary user never attempts the mount. The limit that
    // matters is the six inodes: empty files use them up while the megabyte of space stays almost
    // untouched.
    if (::geteuid() != 0 || ::mount("tmpfs", profile.c_str(), "tmpfs", 0, "size=1m,nr_inodes=6") != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    // Declared ahead of the runner, so it unmounts after the runner is gone, also when an ASSERT
    // returns early. It must happen before TearDown, since remove_all cannot delete a mount point;
    // MNT_DETACH works even with files still open.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{profile};
    {
        // Ends with its block, so the saved values are in place and the store is closed before the
        // disk is filled.
        World earlier;
        auto& prefs = earlier.add_system<PrefStore>(profile / "prefs.db");
        prefs.set_int("total_coins", 777);
        prefs.set_int("levels_unlocked", 5);
        earlier.step(1 / 60.f);
    }
    // Creates empty files until one cannot be opened. If inode0 and inode1 succeed and inode2
    // fails, fillers is 2, exactly the number of files to remove later.
    int fillers = 0;
    while (std::ofstream(profile / ("inode" + std::to_string(fillers)))) ++fillers;

    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.start());
    for (int i = 0; i < 30; ++i) runner.frame();
    // Refers to the runner's own store, so the same object is checked while the disk is full and
    // again after room returns.
    const PrefStore& prefs = runner.world().system<PrefStore>();
    EXPECT_EQ(prefs.get_int("total_coins"), 777) << "not the first-run 10";
    EXPECT_EQ(prefs.get_int("levels_unlocked"), 5);
    EXPECT_EQ(prefs.saving(), PrefStore::Saving::Retrying);
    EXPECT_GT(prefs.pending(), 0u) << "the first-run routine's own writes wait";

    for (int i = 0; i < fillers; ++i) fs::remove(profile / ("inode" + std::to_string(i)));
    // Four seconds of frames at 1/60 s, giving the store time to try again by itself; nothing here
    // asks it to save.
    for (int i = 0; i < 60 * 4; ++i) runner.frame();
    EXPECT_EQ(prefs.saving(), PrefStore::Saving::Saved);
    EXPECT_EQ(prefs.pending(), 0u);
    bool reset = false;
    // The trace lies beside the profile folder, not on the small mount, so it records every write
    // even while the profile's disk is full.
    for (const auto& l : trace_lines())
        reset |= l["ev"] == "pref_set" && (l["key"] == "total_coins" || l["key"] == "levels_unlocked");
    EXPECT_FALSE(reset) << "no first-run default was written over the player's progress";
}

// A campaign's time bounds hold for each level: two levels of about 75 s each finish under a
// 100 s bound, and a bound no level can meet stops the run with exit 1 and says how far it got.
TEST_F(Runner, ACampaignGetsItsBoundForEachLevelAndARunThatStopsShortSaysSo) {
    options.autoplay = true;
    options.levels = 2;
    options.trace_file.clear();
    options.max_real_seconds = 100;
    {
        ::testing::internal::CaptureStdout();
        HeadlessRunner runner(options);
        EXPECT_EQ(runner.run(), 0);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(runner.results(), 2);
        EXPECT_GT(runner.world().time().real, 100) << "longer than one bound in all";
    }
    // The second run shares this process and profile path; without both resets it would start from
    // the statics and progress of the campaign just finished.
    reset_process_statics();
    fs::remove_all(options.profile_dir);
    // Well under the roughly 75 s a level takes, so the first level already hits the bound and the
    // message must report 0 of 2.
    options.max_real_seconds = 40;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(), 1);
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the campaign stopped after 0 of 2 levels: no result after"), std::string::npos) << err;
}

// A level layout that does not parse ends the run at once with exit 2, naming the file, even
// with the log quiet.
TEST_F(Runner, DataThatDoesNotLoadStopsTheRunAtOnceNamingTheFile) {
    const fs::path data = dir / "data";
    // A full copy, so the broken layout below never touches the packaged data that other tests
    // read.
    fs::copy(Assets::default_root(), data, fs::copy_options::recursive);
    std::ofstream(data / "templates/levels/level_1.json", std::ios::trunc) << "{\"objects\": [";
    options.data_dir = data.string();
    options.level = 1;
    options.autoplay = true;
    ::testing::internal::CaptureStderr();
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("data/templates/levels/level_1.json"), std::string::npos) << err;
    EXPECT_LT(runner.world().time().real, 5) << "no wait for a result that cannot come";
}

// A script is read up to a cap on the file and on a line: a device named by mistake, or an
// endless line, ends the start-up with a message instead of filling memory.
TEST_F(Runner, AScriptIsReadUpToACapOnTheFileAndOnALine) {
    std::ofstream(dir / "long_line.txt") << "0.5 tap /HUD/start\n1 tap /" << std::string(10000, 'a') << "\n";
    // /dev/zero never ends and reports a size of 0, so a check of the file size alone would let it
    // through; the cap has to hold on the bytes actually read.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "the script /dev/zero is larger than 1 MiB"},
        {(dir / "long_line.txt").string(), "long_line.txt:2: a line longer than 4096 characters"},
    };
    for (const auto& [script, message] : cases) {
        options.script = script;
        ::testing::internal::CaptureStderr();
        HeadlessRunner runner(options);
        EXPECT_EQ(runner.run(), 2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
}

// The player's answer to the data question, as saved at start-up, decides whether the level
// events reach the collector: agreed, they do; refused, none leaves the machine and the
// local record marks them kept back.
TEST_F(Runner, AnalyticsReachTheCollectorOnlyWithThePlayersConsent) {
    for (const int consent : {1, 0}) {
        SCOPED_TRACE(consent ? "agreed" : "refused");
        // SetUp runs once for both answers, so the second pass must clear statics, profile and
        // collected file itself, or the agreed run's events would show up in the refused one.
        reset_process_statics();
        fs::remove_all(dir);
        const fs::path collected = dir / "collected.jsonl";
        testing::PromoServer collector("", "--collect-file " + collected.string());
        ASSERT_TRUE(collector.up());
        {
            World earlier;
            earlier.add_system<PrefStore>(dir / "profile" / "prefs.db").set_int("PlayerConsent", consent);
            earlier.step(1 / 60.f);
        }
        options.autoplay = true;  // from the start-up scene, which holds the ads object
        options.trace_file.clear();
        options.settings = {"analytics.collector_url=" + collector.base() + "collect"};
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.start());
        SceneManager& scenes = runner.world().system<SceneManager>();
        // Stops as soon as the level is active and gives up after 3600 frames, a minute of game
        // time, so a start-up that hangs fails at the next line.
        for (int i = 0; i < 60 * 60 && scenes.active_scene() != "1"; ++i) runner.frame();
        ASSERT_EQ(scenes.active_scene(), "1") << "the level, whose start is an event";
        // Past the collector's ten-second batching, with moments for the loopback post.
        for (int i = 0; i < 60 * 12; ++i) {
            runner.frame();
            // Frames run faster than the clock on the wall, while the post needs actual time.
            // Frames 601 to 719 sleep 1 ms each, about 0.12 s in all.
            if (i > 60 * 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ifstream in(dir / "profile" / "analytics.jsonl");
        int events = 0, kept_back = 0;
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            events += e.contains("name");
            // A record without the mark counts as not kept back. Refused, the two counters must
            // match, so a single unmarked event fails the test.
            kept_back += e.value("kept_back", false);
        }
        ASSERT_GT(events, 0) << "the level start was recorded";
        EXPECT_EQ(kept_back, consent ? 0 : events);
        EXPECT_EQ(fs::exists(collected), consent == 1);
    }
}

TEST(CommandLine, RefusesWhatTheGameCannotDoAndSaysSoReadably) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;  // "" = accepted
    };
    // Each text is a fragment to be found in the output, not the whole message. 1e308 still fits a
    // double while 309 nines overflow it, so both a huge finite value and an overflowing one must
    // be refused as out of range.
    const Case cases[] = {
        {{"--level", "84"}, ""},
        {{"--level", "85"}, "levels are 1..84, not 85"},
        {{"--level", "0"}, "levels are 1..84, not 0"},
        {{"--level", "1e308"}, "levels are 1..84, not 1e308"},
        {{"--level", std::string(309, '9')}, "levels are 1..84, not 999999999999..."},
        {{"--profile", ""}, "the profile folder may not be empty"},
        {{"--profile="}, "--profile"},
        // Every number has a range, said plainly, and NaN or infinity is none.
        {{"--frames", "-1"}, "expected a whole number in 0..100000000, not -1"},
        {{"--frames", "0"}, ""},
        {{"--max-real-seconds", "nan"}, "expected a number in 0.01..604800, not nan"},
        {{"--max-seconds", "-5"}, "not -5"},
        {{"--look-sensitivity", "nan"}, "expected a number in 0..1, not nan"},
        {{"--scope-sensitivity", "1.5"}, "not 1.5"},
        {{"--look-sensitivity", "0.25"}, ""},
        {{"--at", "nan"}, "expected a number in 0..3600"},
        {{"--at", "inf"}, "not inf"},
        {{"--size", "1x99999999999"}, "each 16..16384"},
        {{"--size", "800x600"}, ""},
        {{"--frame-cap", "144"}, ""},
        {{"--frame-cap", "75"}, "--frame-cap"},
        {{"--quality", "low"}, ""},
        {{"--quality", "ultra"}, "--quality"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 20) : ""));
        std::vector<std::string> words = {"fernhollow"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        // Filled only once words is complete: growing that vector could move its strings and leave
        // these pointers dangling.
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        RunnerOptions out;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const auto code = parse_options(static_cast<int>(argv.size()), argv.data(), out);
        const std::string said = ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
        // An accepted command line must yield no exit code at all; a refused one yields 2.
        if (*c.expected == 0) {
            EXPECT_FALSE(code) << said;
            continue;
        }
        EXPECT_EQ(code, 2) << "a usage error";
        EXPECT_NE(said.find(c.expected), std::string::npos) << said;
        // Keeps the 309-digit argument from being echoed in full, hence the shortened
        // "999999999999..." in the table.
        EXPECT_LT(said.size(), 200u) << "a message a person can read";
    }
}

// On a slow machine the level may still be loading when a script's first tap is due: the tap
// waits for its button, and the events after it keep their spacing from it.
TEST_F(Runner, AScriptTapWaitsForItsButtonAndTheNextEventsKeepTheirSpacing) {
    // The first two taps are 2.05 - 0.05 = 2 s apart, and that gap is what gets measured. The
    // third names a button that does not exist, and the run's exit code is left unchecked.
    std::ofstream(dir / "script.txt") << "0.05 tap /HUD/start_panel/start_button\n"
                                         "2.05 tap /HUD/ingame_penel/fire_button\n"
                                         "3 tap /HUD/no_such_button\n";
    options.level = 1;
    options.frames = 60 * 16;
    options.script = (dir / "script.txt").string();
    {
        HeadlessRunner runner(options);
        runner.run();
    }
    // -1 stands for "not seen"; only the first event of each kind is kept, so later shots cannot
    // shift the measured gap.
    double started = -1, shot = -1;
    for (const auto& l : trace_lines()) {
        if (l["ev"] == "play_started" && started < 0) started = l["t"].get<double>();
        if (l["ev"] == "shot" && shot < 0) shot = l["t"].get<double>();
    }
    ASSERT_GE(started, 0) << "the start tap waited for the level and started it";
    ASSERT_GE(shot, 0) << "FIRE followed";
    // Game time runs from the start at scale 1 until the shot.
    EXPECT_NEAR(shot - started, 2.0, 0.1) << "two seconds after the start, as the script spaces them";
}

TEST(Script, ParsesEventsAndNamesTheLineOfABadOne) {
    // The comment and the blank line yield no event, and the result is ordered by time: the drag
    // at 0.1 is written second but comes out first.
    const auto events = parse_script("# start\n0.5 tap /HUD/start\n\n0.1 drag 100 0 0.5\n2 key Escape\n", "s.txt");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].verb, "drag");
    EXPECT_EQ(events[0].delta, vec2(100, 0));
    EXPECT_EQ(events[1].target, "/HUD/start");
    try {
        parse_script("1 tap /a\n2 jump\n", "s.txt");
        // Reached only if parse_script accepts the bad line; without it, a missing exception would
        // let the test pass.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "s.txt:2: unknown verb 'jump'");
    }
}

}  // namespace
}  // namespace fh
