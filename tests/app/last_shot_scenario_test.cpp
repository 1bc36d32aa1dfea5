// Whole levels whose last enemy dies by a filmed shot, played by the pilot through touches on
// the real level scene, read back through the trace and the scene's objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "menus/store.h"
#include "trace_events.h"
#include "weapon/bullet.h"
#include "weapon/bullet_time_controller.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/last_shot_film.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Levels of the first chapter whose goals need every creature, so their last kill is filmed.
constexpr int bullet_time_level = 5;
constexpr int golden_level = 11;  // the second filmed level of the chapter

class LastShotLevel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_last_shot_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        reset_process_statics();
    }

    // Plays the level with the pilot to its end, calling `each` before every frame.
    void play(int level, const std::function<void(HeadlessRunner&)>& each = {}) {
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = level;
        o.seed = seed;
        o.autoplay = true;
        o.profile_dir = (dir / "profile").string();
        HeadlessRunner runner(o);
        ASSERT_TRUE(runner.start());
        record_trace(runner.world(), events);
        while (!runner.finished() && !stop) {
            if (each) each(runner);
            runner.frame();
        }
        won = runner.result().value_or(false);
    }

    std::vector<const TraceEvent*> all(std::string_view name) const { return events_named(events, name); }
    const TraceEvent* first(std::string_view name, std::string_view field = {}, std::string_view value = {}) const {
        return first_event(events, name, field, value);
    }
    // The time scales set from the shot until play returned.
    std::vector<double> scales_between(const TraceEvent& from, const TraceEvent* to) const {
        std::vector<double> out;
        for (const TraceEvent& e : events)
            if (e.name == "time_scale" && &e > &from && (!to || &e < to))
                out.push_back(std::get<double>(e.fields.at("value")));
        return out;
    }

    fs::path dir;
    TraceEvents events;
    bool won = false;
    bool stop = false;  // ends the run early
    std::uint64_t seed = 1;
};

// Objects by name, to see what a film leaves behind.
std::map<std::string, int> census(const World& world) {
    std::map<std::string, int> n;
    for (const GameObject* o : world.objects())
        if (!o->pending_destroy()) ++n[o->name()];
    return n;
}

TEST_F(LastShotLevel, ABulletTimeLastShotSlowsInStepsKillsByTheBulletAndLeavesNothingBehind) {
    std::map<std::string, int> before, after, during;
    bool filming = false, done = false, scope_seen_in_film = false;
    seed = 1;  // the bullet is still flying when the second speed step comes (it may cut before)
    play(bullet_time_level, [&](HeadlessRunner& r) {
        World& w = r.world();
        const bool now = !all("last_shot").empty();
        if (!now) before = census(w);
        if (now && !done) {
            for (const auto& [name, count] : census(w)) during[name] = std::max(during[name], count);
            filming = true;
        }
        if (filming && !done && first("camera", "view", "player") && !w.find_object_of_type<Bullet>()) {
            after = census(w);
            done = true;
            // Play returns with the world moving again: a creature the hit left alive can be shot.
            EXPECT_FALSE(Bullet::is_golden_bullet);
        }
        // The scope raised for the shot comes back with play, not before.
        if (filming && !done && w.find_with_tag("zoom_panel")) scope_seen_in_film = true;
    });
    EXPECT_TRUE(won);
    EXPECT_FALSE(scope_seen_in_film) << "the film is not seen through the scope";
    const TraceEvent* shot = first("last_shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(std::get<std::string>(shot->fields.at("kind")), "bullet_time");
    const TraceEvent* back = first("camera", "view", "player");
    ASSERT_TRUE(back);
    EXPECT_TRUE(first("camera", "view", "bullet") && first("camera", "view", "target"));
    const std::vector<double> scales = scales_between(*shot, back + 1);
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_DOUBLE_EQ(scales[0], 0.5);
    EXPECT_NEAR(scales[1], 0.8, 1e-6);
    EXPECT_NEAR(scales[2], 0.1, 1e-6) << "the scene's slow-motion value";
    EXPECT_DOUBLE_EQ(scales[3], 1.0);

    // The creature dies of the bullet's hit.
    const auto deaths = all("death");
    ASSERT_FALSE(deaths.empty());
    const TraceEvent* killing = nullptr;
    for (const TraceEvent* h : all("hit"))
        if (h < deaths.back()) killing = h;
    ASSERT_TRUE(killing);
    EXPECT_DOUBLE_EQ(std::get<double>(killing->fields.at("damage")), 10000.0);
    EXPECT_GT(deaths.back(), shot);

    // The bullet and every rig copy came and went; nothing else of the film stays.
    ASSERT_TRUE(done);
    EXPECT_EQ(during["bullet(Clone)"], 1);
    int rigs = 0;
    for (const auto& [name, count] : during)
        if (name.find("_track(Clone)") != std::string::npos || name.find("_cart(Clone)") != std::string::npos) {
            rigs += count;
            EXPECT_EQ(after[name], before[name]) << name;
        }
    EXPECT_GE(rigs, 2) << "a bullet track and its cart at least";
    EXPECT_EQ(after["bullet(Clone)"], 0);
    int objects_before = 0, objects_after = 0;
    for (const auto& [name, count] : before) objects_before += count;
    for (const auto& [name, count] : after) objects_after += count;
    // The dead creature's remains (its body, blood) are the only newcomers.
    EXPECT_LE(objects_after - objects_before, 12) << "before " << objects_before << ", after " << objects_after;
}

TEST_F(LastShotLevel, AGoldenLastShotSlowsFromHalfHitsAtFullSpeedAndItsCameraStopsNearThePlayer) {
    ObjectRef camera;
    float camera_distance = -1, previous = -1;
    float swing_left = 0;  // how far left of the bullet the riding camera swung
    play(golden_level, [&](HeadlessRunner& r) {
        World& w = r.world();
        if (GameObject* c = w.find("/follow_camera"); c && !camera) camera = c->ref();
        if (!camera) {
            if (GameObject* c = w.find("/golden_bullet(Clone)/follow_camera")) camera = c->ref();
            return;
        }
        if (GameObject* c = camera.get(); c && c->transform().parent()) {
            swing_left = std::min(swing_left, c->transform().local_position().x);
        }
        if (GameObject* c = camera.get()) {
            previous = camera_distance;
            camera_distance = distance(c->transform().position(), w.find_with_tag("Player")->transform().position());
        }
    });
    EXPECT_TRUE(won);
    // A creature that takes two hits may need two golden shots; the killing one is the last.
    ASSERT_FALSE(all("last_shot").empty());
    const TraceEvent* shot = all("last_shot").back();
    EXPECT_EQ(std::get<std::string>(shot->fields.at("kind")), "golden");
    ASSERT_TRUE(first("camera", "view", "return"));
    std::vector<double> scales = scales_between(*shot, nullptr);
    ASSERT_GE(scales.size(), 3u);
    EXPECT_DOUBLE_EQ(scales.front(), 0.5);
    // Falling while it flies; 1 in the frame of the hit.
    const auto one = std::find(scales.begin(), scales.end(), 1.0);
    ASSERT_NE(one, scales.end());
    for (auto it = scales.begin() + 2; it < one; ++it) EXPECT_LE(*it, *(it - 1));
    EXPECT_LT(*(one - 1), 0.5);
    const TraceEvent* killing = all("hit").back();
    EXPECT_DOUBLE_EQ(std::get<double>(killing->fields.at("damage")), 10000.0);
    for (const TraceEvent& e : events)
        if (e.name == "time_scale" && std::get<double>(e.fields.at("value")) == 1.0 && &e > shot) {
            EXPECT_EQ(e.frame, killing->frame) << "time snaps back at the hit";
            break;
        }
    // Riding with the bullet, the camera swung out to its left ("cam_anim1"); then it flew
    // home and went in its first frame within 5 units of the player.
    EXPECT_LT(swing_left, -0.3f);
    EXPECT_FALSE(camera.get());
    EXPECT_GE(previous, 5.f);
    EXPECT_GE(camera_distance, 0.f);
    EXPECT_TRUE(first("camera", "view", "player"));
    EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
}

TEST_F(LastShotLevel, WithoutABulletRigForTheDistanceTheBulletFliesUnfilmedAndStillKills) {
    play(bullet_time_level, [&](HeadlessRunner& r) {
        if (auto* film = r.world().find_object_of_type<BulletTimeController>()) film->bulletTackingSetup.clear();
    });
    EXPECT_TRUE(won);
    const TraceEvent* shot = first("last_shot");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(all("camera").empty()) << "no camera";
    EXPECT_TRUE(scales_between(*shot, first("result")).empty()) << "no slow motion";
    EXPECT_DOUBLE_EQ(std::get<double>(all("hit").back()->fields.at("damage")), 10000.0);
    EXPECT_GT(all("death").back(), shot);
}

TEST_F(LastShotLevel, ARestartDuringEitherFilmStartsTheNextLevelWithBothFlagsClear) {
    for (const int level : {bullet_time_level, golden_level}) {
        SCOPED_TRACE(level);
        events.clear();
        stop = false;
        bool restarted = false, checked = false;
        int frames_after = -1;
        std::size_t loads_at_restart = 0;
        play(level, [&](HeadlessRunner& r) {
            if (!restarted && first("camera", "view", "bullet")) {
                EXPECT_TRUE(Bullet::is_golden_bullet || golden_effect_controller::is_golden_bullet);
                r.world().find_with_tag("ingamegui")->send_message("restart_btn_pressed");
                restarted = true;
                loads_at_restart = all("scene_loaded").size();
            }
            if (restarted && !checked && all("scene_loaded").size() > loads_at_restart) {
                if (++frames_after == 2) {
                    EXPECT_FALSE(Bullet::is_golden_bullet);
                    EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
                    checked = true;
                    stop = true;  // the pilot does not press start on a level it did not ask for
                }
            }
        });
        EXPECT_TRUE(checked);
        reset_process_statics();
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace fh

namespace fh {
namespace {

// B, pressed over and over while either film plays, opens no shop overlay: its Back would set
// the time scale to 1 in the middle of the film's slow motion.
TEST_F(LastShotLevel, TheBKeyOpensNoShopOverEitherFilm) {
    for (const int level : {bullet_time_level, golden_level}) {
        SCOPED_TRACE(level);
        events.clear();
        int presses = 0;
        bool opened = false;
        play(level, [&](HeadlessRunner& r) {
            World& w = r.world();
            if (const GameObject* hud = w.find("/HUD"))
                if (const store* overlay = hud->get_component<store>(); overlay && overlay->is_store_selected) opened = true;
            if (!last_shot_film_playing(w)) return;
            if (presses++ % 2 == 0)
                w.system<Input>().key_down("b");
            else
                w.system<Input>().key_up("b");
        });
        EXPECT_GT(presses, 10) << "the film played";
        EXPECT_FALSE(opened);
        EXPECT_TRUE(won);
        reset_process_statics();
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace fh
