#pragma once
// Whole levels played headless through the real runner, scene data and frame loop, read back
// through the trace a tool would read. Each test gets its own profile and data folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh::level_run {

namespace fs = std::filesystem;
using json = nlohmann::json;

class Level : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_level_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        reset_process_statics();
    }

    RunnerOptions options_for(int level, const std::string& name = "trace") {
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = level;
        o.seed = 5;
        o.profile_dir = (dir / "profile").string();
        o.trace_file = (dir / (name + ".jsonl")).string();
        return o;
    }

    // Writes to the profile before a run, as earlier play would have left it.
    void with_prefs(const std::function<void(PrefStore&)>& write) {
        World w;
        write(w.add_system<PrefStore>(dir / "profile" / "prefs.db"));
    }
    // The first-level tutorial stops the first charger until it is shot; most cases are
    // about a player who has seen it.
    void tutorial_done() {
        with_prefs([](PrefStore& p) { p.set_int("FirstLevelTut", 1); });
    }

    // Runs to the end the options ask for, calling `each` before every frame.
    std::vector<json> play(const RunnerOptions& o, const std::function<void(HeadlessRunner&)>& each = {},
                           const std::function<void(World&)>& before_load = {}) {
        {
            HeadlessRunner runner(o);
            EXPECT_TRUE(runner.start(before_load));
            while (!runner.finished()) {
                if (each) each(runner);
                runner.frame();
            }
        }
        reset_process_statics();
        return read_trace(o.trace_file);
    }

    static std::vector<json> read_trace(const std::string& file) {
        std::vector<json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    static std::vector<json> events(const std::vector<json>& trace, const std::string& ev) {
        std::vector<json> out;
        for (const json& l : trace)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }

    // Input script lines, `<real seconds> <verb> <args>`, as a file the runner reads.
    std::string script(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }

    fs::path dir;
};

}  // namespace fh::level_run
