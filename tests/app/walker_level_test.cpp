// The fire-breathing walkers as a player meets them: levels that place one charging, played
// through the runner and the pilot's touches, and the walkers behind the main menu leaving a
// seeded level as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/level_run.h"
#include "creatures/enemy_damage.h"
#include "engine/core/game_object.h"
#include "engine/scene/assets.h"
#include "weapon/mouse_look.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using level_run::json;

constexpr int walker_level = 49;
const char* const walker_path = "/fire_walker_0";

class Walkers : public level_run::Level {
protected:
    // A copy of the packaged data with one of its files changed by `edit`.
    std::string data_with(const std::string& file, const std::function<void(json&)>& edit) {
        const fs::path copy = dir / "data";
        if (!fs::exists(copy)) fs::copy(Assets::default_root(), copy, fs::copy_options::recursive);
        json doc = json::parse(std::ifstream(copy / file));
        edit(doc);
        std::ofstream(copy / file) << doc.dump(1);
        return copy.string();
    }
    static double first_slow_motion(const std::vector<json>& trace, double value) {
        for (const json& l : events(trace, "time_scale"))
            if (std::abs(l["value"].get<double>() - value) < 1e-6) return l["t"];
        return -1;
    }
};

TEST_F(Walkers, TheChargeIsShotThroughTheFingersBeforeItAttacksAndTheLookIsFreeAfterwards) {
    tutorial_done();
    RunnerOptions o = options_for(walker_level);
    o.autoplay = true;
    o.seed = 1;
    bool look_free_after = false, looked = false;
    double died_at = -1;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        GameObject* player = w.find("/Player");
        auto* look = player ? player->get_component<MouseLook>() : nullptr;
        if (!look) return;
        GameObject* walker = w.find(walker_path);
        const auto* damage = walker ? walker->get_component<enemy_damage>() : nullptr;
        if (damage && damage->is_dead && died_at < 0) died_at = w.time().now;
        if (died_at >= 0 && !looked && w.time().now > died_at + 1) {
            looked = true;
            look_free_after = look->enabled() && !look->CanCallItToCenetr;
        }
    });
    bool shot_by_finger = false;
    for (const json& s : events(trace, "shot")) shot_by_finger = shot_by_finger || s["object"] == walker_path;
    EXPECT_TRUE(shot_by_finger);
    ASSERT_GE(died_at, 0) << "the walker died";
    const double attack = first_slow_motion(trace, 0.3);
    EXPECT_TRUE(attack < 0 || attack > died_at) << "it never got to attack";
    EXPECT_TRUE(look_free_after) << "the player's look is the player's again";
    const auto result = events(trace, "result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["won"], true);
}

TEST_F(Walkers, AnUnansweredChargeDrawsTheEyeThenEndsInTheFireAndTheLethalHit) {
    tutorial_done();
    RunnerOptions o = options_for(walker_level);
    // The level sends no chaser before the first shot, and the player never shoots: only the
    // walker comes.
    o.data_dir = data_with("templates/levels/level_" + std::to_string(walker_level) + ".json", [](json& layout) {
        for (json& c : layout["components"])
            if (c["type"] == "array_start_pos") c["fields"]["MyLevelWave"][0]["KillLionCumpolsory"] = true;
    });
    o.autoplay = true;
    o.pilot_skill = "idle";
    // The view turns to the walker once, then the look is the player's until the attack.
    bool held = false, released_on_it = false;
    const auto trace = play(o, [&](HeadlessRunner& r) {
        World& w = r.world();
        GameObject* player = w.find("/Player");
        GameObject* walker = w.find(walker_path);
        auto* look = player ? player->get_component<MouseLook>() : nullptr;
        if (!look || !walker || released_on_it) return;
        if (look->CanCallItToCenetr) held = true;
        if (held && !look->CanCallItToCenetr && look->enabled()) {
            const vec3 to = walker->transform().position() + vec3(0, 1, 0) - player->transform().position();
            released_on_it = angle(player->transform().forward(), to) < 1.f;
        }
    });
    EXPECT_TRUE(held) << "the charge drew the eye";
    EXPECT_TRUE(released_on_it) << "and gave the look back with the view on it";
    EXPECT_TRUE(events(trace, "chase_start").empty());
    const double attack = first_slow_motion(trace, 0.3);
    ASSERT_GE(attack, 0) << "the walker attacked in slow motion";
    const auto hits = events(trace, "player_hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["damage"], 1000.0);
    // 0.35 s of the fire in slow motion, then 2.2 s until it strikes.
    EXPECT_NEAR(hits[0]["t"].get<double>() - attack, 0.35 + 2.2, 0.05);
    const auto result = events(trace, "result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["won"], false);
}

// What the level's own draws decide: the creatures sent, every shot, hit and death.
std::vector<std::string> level_story(const std::vector<json>& trace) {
    std::vector<std::string> out;
    for (const json& l : trace)
        for (const char* ev : {"chase_start", "shot", "hit", "death", "result"})
            if (l["ev"] == ev) out.push_back(l.dump());
    return out;
}

TEST_F(Walkers, TheMenuWalkersLeaveASeededLevelAsItWas) {
    tutorial_done();
    RunnerOptions with = options_for(1, "with_walkers");
    with.autoplay = true;
    RunnerOptions without = options_for(1, "without_walkers");
    without.autoplay = true;
    without.data_dir = data_with("scenes/main_menu.json", [](json& scene) {
        auto& objects = scene["objects"];
        const auto before = objects.size();
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const json& o) { return o.value("name", "").starts_with("menu_walker_"); }),
                      objects.end());
        ASSERT_EQ(before - objects.size(), 3u);
    });
    // Each run its own profile, as fresh as the other.
    without.profile_dir = (dir / "profile_without").string();
    fs::create_directories(without.profile_dir);
    {
        World w;
        w.add_system<PrefStore>(fs::path(without.profile_dir) / "prefs.db").set_int("FirstLevelTut", 1);
    }
    const auto a = level_story(play(with));
    const auto b = level_story(play(without));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace fh
