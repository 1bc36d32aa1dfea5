// The films of the last shot are fair, as a player meets them in the real levels played by the
// pilot: taken at a live enemy, never staged beyond the level, over within their designed
// length with play given back, and with the world holding still (and holding its fire) while
// they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/level_run.h"
#include "creatures/enemy_damage.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_agent.h"
#include "level/in_game_gui.h"
#include "weapon/bullet_manager.h"
#include "weapon/bullet_time_controller.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/last_shot_film.h"

namespace fh {
namespace {

using level_run::json;

// Real seconds a film is made to last for a shot at `distance`, from the shot until play is
// back: the golden bullet's flight as it speeds up while the world slows, and its camera's
// flight home; or bullet time's two speeds and the closing shot's hold.
double designed_seconds(const std::string& kind, double distance, double hold, double cut_distance) {
    constexpr double frame = 1.0 / 60;
    double seconds = 0;
    if (kind == "golden") {
        double scale = 0.5, speed = 10, left = distance;
        while (left > 0) {
            const double dt = scale * frame;
            speed = std::min(500.0, speed + 350 * dt);
            left -= speed * dt;
            scale = std::max(0.1, scale - 0.5 * dt);
            seconds += frame;
        }
        return seconds + std::max(0.0, distance - 5) / 300;
    }
    const double slow_step = 0.5 * 5;  // half a second of game time at speed 5, a second of real time
    return 1 + std::max(0.0, distance - slow_step - cut_distance) / (25 * 0.8) + hold;
}

class FairFilms : public level_run::Level {
protected:
    // The widest ground of the levels: nothing a shot hits lies farther away.
    static float level_width(World& w) {
        float widest = 0;
        for (const GameObject* o : w.objects())
            if (o->name() == "ground")
                widest = std::max({widest, o->transform().local_scale().x, o->transform().local_scale().z});
        return widest;
    }
};

// Seed 1 is the run in which a film was once staged far beyond the level; seed 2 films the
// last shot of a wave.
TEST_F(FairFilms, EveryFilmOfTheGoodPilotOnLevel83StaysInsideTheLevelAndGivesPlayBackInTime) {
    tutorial_done();
    int films = 0;
    for (const std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunnerOptions o = options_for(83, "seed_" + std::to_string(seed));
        o.autoplay = true;
        o.pilot_skill = "good";
        o.seed = seed;
        float width = 0;
        double hold = 0, cut = 0;
        const auto trace = play(o, [&](HeadlessRunner& r) {
            if (width > 0) return;
            World& w = r.world();
            if (const auto* film = w.find_object_of_type<BulletTimeController>()) {
                width = level_width(w);
                hold = film->finishingCameraDuration;
                cut = film->distanceToChangeCamera;
            }
        });
        ASSERT_GT(width, 0);
        const json* shot = nullptr;
        for (const json& l : trace) {
            if (l["ev"] == "last_shot") {
                EXPECT_EQ(shot, nullptr) << "a film began before the one before gave play back";
                shot = &l;
                ++films;
                EXPECT_LE(l["distance"].get<double>(), width) << "a film staged beyond the level";
            } else if (l["ev"] == "camera" && l["view"] == "player" && shot) {
                const double lasted = l["rt"].get<double>() - (*shot)["rt"].get<double>();
                const double designed = designed_seconds((*shot)["kind"], (*shot)["distance"], hold, cut);
                EXPECT_LE(lasted, designed + 0.5) << (*shot)["kind"] << " film at " << (*shot)["distance"];
                shot = nullptr;
            }
        }
        EXPECT_EQ(shot, nullptr) << "a film never gave play back";
        EXPECT_EQ(events(trace, "result").size(), 1u);
    }
    EXPECT_GT(films, 0);
}

// Level 23 sends its soldiers in waves of three, and the next wave comes in once one is left: the
// pilot's shot at the last soldier standing comes while the one before lies dead, still tagged.
TEST_F(FairFilms, AGoldenShotBesideATaggedCorpseTakesTheLiveSoldierWhoseFilmHoldsEveryoneAndTheLevelIsWon) {
    tutorial_done();
    RunnerOptions o = options_for(23);
    o.autoplay = true;
    o.seed = 1;
    struct Film {
        ObjectRef target;  // the soldier the golden bullet flies to
        bool at_live_soldier = false, corpse_tagged = false, target_stopped = false, hud_hidden = true, bars = true;
    };
    std::vector<Film> films;
    ObjectRef effect;
    bool hud_back_after_every_film = true;
    int frames_after = -1;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        GameObject* hud = w.find("/HUD/ingame_penel");
        if (last_shot_film_playing(w)) {
            frames_after = 0;
            auto* golden = w.find_object_of_type<golden_effect_controller>();
            if (golden && golden->game_object().ref() != effect && golden->final_gb) {
                effect = golden->game_object().ref();
                Film f;
                GameObject* soldier = bullet_manager::live_enemy_of(*golden->final_gb.get(), "enemy_soldier");
                if (soldier) f.target = soldier->ref();
                f.at_live_soldier = soldier != nullptr;
                for (GameObject* e : w.find_all_with_tag("enemy_soldier"))
                    if (const auto* d = e->get_component<enemy_damage>(); d && d->is_dead) f.corpse_tagged = true;
                films.push_back(f);
            }
            if (!films.empty()) {
                Film& f = films.back();
                f.hud_hidden = f.hud_hidden && hud && !hud->active_self();
                f.bars = f.bars && w.find("/HUD/film_bars");
                if (GameObject* soldier = f.target.get())
                    if (const auto* agent = soldier->get_component<NavAgent>())
                        f.target_stopped = f.target_stopped || !agent->has_path() || agent->is_stopped();
            }
        } else if (frames_after >= 0 && ++frames_after == 2) {
            const auto* gui = w.find_object_of_type<InGameGUI>();
            const bool ended = gui && gui->is_game_ended;
            hud_back_after_every_film = hud_back_after_every_film && (ended || (hud && hud->active_self()));
        }
    });
    ASSERT_FALSE(films.empty());
    int beside_corpse = 0;
    for (const Film& f : films) {
        EXPECT_TRUE(f.at_live_soldier) << "a golden shot at no live soldier";
        beside_corpse += f.corpse_tagged;
        EXPECT_TRUE(f.target_stopped) << "the stop reached the soldier being shot";
        EXPECT_TRUE(f.hud_hidden) << "the HUD stays drawn during a film";
        EXPECT_TRUE(f.bars);
    }
    EXPECT_GT(beside_corpse, 0) << "no golden shot came while a corpse was still tagged";
    EXPECT_TRUE(hud_back_after_every_film);

    // Nobody fires while a film runs, the golden bullet is heard, and the level is won.
    const json* shot = nullptr;
    for (const json& l : trace) {
        if (l["ev"] == "last_shot") shot = &l;
        if (l["ev"] == "camera" && l["view"] == "player") shot = nullptr;
        if (shot) {
            EXPECT_NE(l["ev"], "soldier_fire") << "a soldier fired during a film";
        }
        if (l["ev"] == "log") {
            EXPECT_EQ(l["text"].get<std::string>().find("cannot play"), std::string::npos) << l["text"];
        }
    }
    EXPECT_EQ(events(trace, "last_shot").size(), films.size());
    const auto result = events(trace, "result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["won"], true);
}

// Level 49 places a fire walker that charges from afar. With the valley's creatures shot down
// at the start, the walker is the last enemy, and the pilot's shot at it is filmed.
TEST_F(FairFilms, AChargingWalkerHoldsWhileTheShotAtItIsFilmed) {
    tutorial_done();
    RunnerOptions o = options_for(49);
    o.autoplay = true;
    o.seed = 1;
    bool filmed = false;
    vec3 film_start{0};
    float moved_in_film = 0;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        GameObject* walker = w.find("/fire_walker_0");
        if (!walker) return;
        const std::vector<GameObject*> enemies = w.find_all_with_tag("enemy_soldier");
        for (GameObject* e : enemies)
            if (e != walker && !e->transform().parent()) e->send_message("damage_is", 10000.f);
        const auto* damage = walker->get_component<enemy_damage>();
        if (!last_shot_film_playing(w) || !damage || damage->is_dead) return;
        const vec3 at = walker->transform().position();
        if (!filmed) film_start = at;
        filmed = true;
        moved_in_film = std::max(moved_in_film, distance(at, film_start));
    });
    ASSERT_TRUE(filmed) << "the shot at the walker was filmed";
    EXPECT_LT(moved_in_film, 1e-3f) << "the walker walked on during its film";
    const json* shot = nullptr;
    for (const json& l : trace) {
        if (l["ev"] == "last_shot") shot = &l;
        if (shot && l["ev"] == "time_scale") {
            EXPECT_NE(l["value"].get<double>(), 0.3) << "the walker attacked during its film";
        }
    }
    const auto result = events(trace, "result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["won"], true);
}

}  // namespace
}  // namespace fh
