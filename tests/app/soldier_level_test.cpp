// Soldier levels played whole through the headless runner: the real level scene, layouts and
// templates, the pilot at the screen and the fingers on the HUD.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "creatures/enemy_spawner.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/player_damage_controller.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// One trace event copied out of the listener call, because the field list handed to a listener
// lives only as long as that call. Times are game time, not real time. The getters throw when a
// field is absent or holds another type, so an event that changes shape fails the test instead of
// reading as zero.
struct Seen {
    std::string event;
    std::map<std::string, TraceValue, std::less<>> fields;
    double t = 0;
    std::int64_t integer(const std::string& key) const { return std::get<std::int64_t>(fields.at(key)); }
    double number(const std::string& key) const { return std::get<double>(fields.at(key)); }
    std::string text(const std::string& key) const { return std::get<std::string>(fields.at(key)); }
};

class SoldierLevel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        // The process id and the test name keep the profiles of tests running side by side apart.
        profile = fs::temp_directory_path() /
                  ("fh_soldiers_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(profile);
    }
    void TearDown() override {
        fs::remove_all(profile);
        reset_process_statics();
    }

    // Plays the level to its end; `prefs` may set the store first, `each` runs before every frame.
    std::vector<Seen> play(int level, const std::string& skill, const std::function<void(PrefStore&)>& prefs = {},
                           const std::function<void(World&)>& each = {}, std::uint64_t seed = 1) {
        RunnerOptions o;
        o.headless = o.quiet = o.autoplay = true;
        o.pilot_skill = skill;
        o.level = level;
        o.seed = seed;
        o.profile_dir = profile.string();
        std::vector<Seen> seen;
        HeadlessRunner runner(o);
        EXPECT_TRUE(runner.start([&](World& w) {
            w.system<Trace>().listen([&seen, &w](std::string_view event, std::initializer_list<TraceField> fields) {
                Seen s{std::string(event), {}, w.time().now};
                for (const auto& [k, v] : fields) s.fields.emplace(std::string(k), v);
                seen.push_back(std::move(s));
            });
            if (prefs) prefs(w.system<PrefStore>());
        }));
        while (!runner.finished()) {
            if (each) each(runner.world());
            runner.frame();
        }
        stored = {};
        auto& store = runner.world().system<PrefStore>();
        stored["saved_missiles"] = store.get_int("saved_missiles");
        reset_process_statics();
        return seen;
    }

    static std::vector<Seen> only(const std::vector<Seen>& seen, const std::string& event) {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.event == event) out.push_back(s);
        return out;
    }
    // The result points into the vector passed in. It is valid only while that vector lives
    // unchanged, so never pass a temporary.
    static const Seen* first(const std::vector<Seen>& seen, const std::string& event) {
        for (const Seen& s : seen)
            if (s.event == event) return &s;
        return nullptr;
    }

    fs::path profile;
    std::map<std::string, int> stored;
};

TEST_F(SoldierLevel, ThePilotWinsOnceEveryWaveIsOutAndEverySoldierDown) {
    int planned = -1;
    const auto seen = play(22, "perfect", {}, [&](World& w) {
        // The plan is read during play because the world is gone afterwards. The check on planned
        // keeps the first reading, from the first frame that has a spawner.
        if (const auto* spawner = w.find_object_of_type<enemy_spawner>(); spawner && planned < 0)
            planned = spawner->number_of_waves.at(22);
    });
    ASSERT_GT(planned, 1);
    const auto waves = only(seen, "wave");
    ASSERT_EQ(waves.size(), static_cast<std::size_t>(planned));
    for (const Seen& w : waves) EXPECT_EQ(w.integer("size"), 3) << "a wave of at most three";
    // Every planned wave is full, so a plan of 4 waves means 12 spawns and, for a win, 12 deaths.
    const std::size_t soldiers = 3 * static_cast<std::size_t>(planned);
    EXPECT_EQ(only(seen, "spawn").size(), soldiers);
    const Seen* done = first(seen, "waves_done");
    const Seen* result = first(seen, "result");
    ASSERT_NE(done, nullptr) << "the spawner reports its last wave";
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(std::get<bool>(result->fields.at("won")));
    EXPECT_GT(result->t, done->t);
    EXPECT_EQ(only(seen, "death").size(), soldiers);
}

TEST_F(SoldierLevel, NobodyShootingBackLosesToTheSoldiersFire) {
    const auto seen = play(22, "idle");
    const auto bursts = only(seen, "soldier_fire");
    ASSERT_FALSE(bursts.empty()) << "soldiers open fire once they have spotted the post";
    const auto hits = only(seen, "player_hit");
    ASSERT_FALSE(hits.empty());
    // The pilot never shoots, so the damage adds up until the overall figure reaches 100 and the
    // level is lost with no soldier dead.
    EXPECT_GE(hits.back().number("overall"), 100.0);
    for (const Seen& h : hits) EXPECT_EQ(h.number("damage"), 5.0) << "every hit is a soldier's";
    const Seen* result = first(seen, "result");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(std::get<bool>(result->fields.at("won")));
    EXPECT_TRUE(only(seen, "death").empty());
}

TEST_F(SoldierLevel, ARocketBringsDownTheHelicopterAndTheLevelEndPaysForIt) {
    const auto seen = play(25, "perfect");
    const auto wrecks = only(seen, "vehicle_destroyed");
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_EQ(wrecks[0].text("kind"), "helicopter");
    ASSERT_FALSE(only(seen, "rocket").empty());
    const auto coins = only(seen, "coins");
    ASSERT_EQ(coins.size(), 1u);
    // Doubled: 10 for the helicopter and the same 3 to 5 for each kill.
    const auto kills = static_cast<std::int64_t>(only(seen, "death").size());
    // Guards the division below against zero kills.
    ASSERT_GT(kills, 0);
    const auto paid = coins[0].integer("paid");
    // The rate is worked back from the payment, then checked by paying it out again. With 4 kills
    // and 52 paid, 52 / 2 - 10 is 16, or 4 each, and 2 * (10 + 16) gives 52. A payment of 54 would
    // also divide down to 4, but the check would expect 52 and fail.
    const auto per_kill = (paid / 2 - 10) / kills;
    EXPECT_EQ(paid, 2 * (10 + kills * per_kill));
    EXPECT_GE(per_kill, 3);
    EXPECT_LE(per_kill, 5);
}

TEST_F(SoldierLevel, ThePerfectPilotWinsEverySoldierLevel) {
    // All six levels share one profile, so each level after the first starts with whatever the
    // earlier ones saved.
    for (int level = 22; level <= 27; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto seen = play(level, "perfect");
        const Seen* result = first(seen, "result");
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(std::get<bool>(result->fields.at("won")));
    }
}

TEST_F(SoldierLevel, ThePilotSwingsTheScopedViewRoundToAVehicleFarOffToOneSide) {
    // With seed 5 an armoured car drives in some 70 degrees to the left of a helicopter just
    // shot down through the scope: each drag that would bring the narrow view round is longer
    // than the screen, and the pilot must still turn to it, or the car and the soldiers wear the
    // post down while it stands still.
    const auto seen = play(27, "perfect", {}, {}, 5);
    const Seen* result = first(seen, "result");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(std::get<bool>(result->fields.at("won")));
    EXPECT_EQ(only(seen, "vehicle_destroyed").size(), 4u) << "both helicopters and both armoured cars";
}

// The rockets a level starts with, as its HUD first shows them.
std::int64_t rockets_at_start(const std::vector<Seen>& seen) {
    for (const Seen& s : seen)
        if (s.event == "hud" && s.text("field") == "rockets") return s.integer("value");
    ADD_FAILURE() << "the HUD never showed the rockets";
    return -1;
}

TEST_F(SoldierLevel, LosingALevelOverAndOverNeverPilesUpRocketsAndTheDeadFireNone) {
    // Level 27 brings four rockets of its own (two helicopters, two armoured cars); two were
    // saved before. The idle pilot loses it three times, its finger on ROCKET once it is dead.
    constexpr int budget = 4, saved_before = 2;
    for (int loss = 1; loss <= 3; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        int finger = 20, frames_dead = 0;
        std::size_t rockets_before_death = 0;
        const auto seen = play(
            27, "idle", [&](PrefStore& p) { if (loss == 1) p.set_int("saved_missiles", saved_before); },
            [&](World& w) {
                GameObject* player = w.find_with_tag("Player");
                auto* health = player ? player->get_component<player_damage_controller>() : nullptr;
                if (!health || !health->is_player_dead) return;
                if (frames_dead++ % 20 == 0) tap_element(w, "/HUD/ingame_penel/rocket_button", finger++);
            });
        const Seen* result = first(seen, "result");
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(std::get<bool>(result->fields.at("won")));
        EXPECT_EQ(rockets_at_start(seen), budget + saved_before);
        EXPECT_LE(stored["saved_missiles"], saved_before);
        EXPECT_GT(frames_dead, 20) << "the finger was on ROCKET after the death";
        for (const Seen& s : seen) {
            if (s.event == "player_hit" && s.number("overall") >= 100) break;
            rockets_before_death += s.event == "rocket";
        }
        EXPECT_EQ(only(seen, "rocket").size(), rockets_before_death) << "no rocket after the player's death";
    }
}

}  // namespace
}  // namespace fh
