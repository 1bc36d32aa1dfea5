#pragma once
// A level of the packaged game run by the headless runner and played through touches: taps
// and holds at the centres of the HUD's own buttons, the way a finger plays it. The trace's
// events are kept for assertions.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/pref_store.h"
#include "trace_events.h"

namespace fh::play_test {

namespace fs = std::filesystem;

class PlayedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_play_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "profile");
        with_saved_data([](PrefStore& prefs) { prefs.set_int("FirstLevelTut", 1); });
    }
    void TearDown() override {
        runner.reset();
        reset_process_statics();
        fs::remove_all(dir);
    }

    // The player's saved data before the game starts.
    void with_saved_data(const std::function<void(PrefStore&)>& edit) {
        World w;
        edit(w.add_system<PrefStore>(dir / "profile" / "prefs.db"));
    }

    // `autoplay`: the pilot plays, through touches too, at the skill named.
    void open_level(int level, std::uint64_t seed = 5, bool autoplay = false, const std::string& skill = "perfect") {
        RunnerOptions o;
        o.autoplay = autoplay;
        o.pilot_skill = skill;
        o.headless = true;
        o.quiet = true;
        o.level = level;
        o.seed = seed;
        o.frames = 1 << 30;  // the test decides when the run is over
        o.profile_dir = (dir / "profile").string();
        o.data_dir = data_dir;
        runner = std::make_unique<HeadlessRunner>(o);
        ASSERT_TRUE(runner->start([this](World& w) {
            record_trace(w, events);
        }));
        // The level comes up through the menu's loading panel, as from a level button.
        for (int i = 0; i < 300 && !world().find_with_tag("ingamegui"); ++i) frames(1);
        frames(2);
    }

    World& world() { return runner->world(); }
    PrefStore& prefs() { return world().system<PrefStore>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runner->frame();
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    template <class P>
    bool run_until(P done, float max_seconds) {
        for (int i = 0; i < static_cast<int>(max_seconds * 60); ++i) {
            if (done()) return true;
            runner->frame();
        }
        return done();
    }

    // A finger's tap on the element; the lift is seen a frame after the press.
    void tap(const std::string& path) {
        ASSERT_TRUE(tap_element(world(), path, next_finger_++)) << path << " is not on screen";
        frames(2);
    }
    void hold(const std::string& path) {
        const auto at = screen_centre(world(), path);
        ASSERT_TRUE(at) << path << " is not on screen";
        held_ = *at;
        world().system<Input>().touch_down(held_finger_, held_);
    }
    void release() { world().system<Input>().touch_up(held_finger_, held_); }

    void press_start() { tap("/HUD/start_panel/start_button"); }

    bool shown(const std::string& path) {
        GameObject* o = world().find(path);
        return o && o->active_in_hierarchy();
    }

    std::vector<TraceEvent> all(std::string_view name) const {
        std::vector<TraceEvent> out;
        for (const TraceEvent* e : events_named(events, name)) out.push_back(*e);
        return out;
    }
    // The last value the HUD showed for a field (health, kills, air_strikes, medic_kits...).
    std::int64_t hud(std::string_view field) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == "hud" && it->text("field") == field) return it->integer("value");
        ADD_FAILURE() << "the HUD never showed " << field;
        return -1;
    }

    fs::path dir;
    std::string data_dir;  // empty: the packaged data
    std::unique_ptr<HeadlessRunner> runner;
    TraceEvents events;

private:
    int next_finger_ = 10;
    const int held_finger_ = 9;
    vec2 held_{0};
};

}  // namespace fh::play_test
