// Explosive barrels as a player meets them: a packaged level with its barrels, the enemies
// brought next to one, the view turned onto it with a dragging finger until the crosshair
// shows red, and FIRE tapped on the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/finger_aim.h"
#include "app/play_controls.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_mixer.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "weapon/gun.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const char* const fire_button = "/HUD/ingame_penel/fire_button";

class Barrel : public play_test::PlayedLevel {
protected:
    // The packaged data, with the first `gathered` spawn points of the level (-1: all of them)
    // moved round its first barrel, so that what comes out there stands beside it.
    void gather_spawns_at_barrel(int level, int gathered) {
        const fs::path copy = dir / "data";
        // The sounds are most of the data: linked, not copied.
        fs::create_directories(copy);
        for (const fs::directory_entry& e : fs::directory_iterator(Assets::default_root())) {
            if (e.path().filename() == "templates")
                fs::copy(e.path(), copy / "templates", fs::copy_options::recursive);
            else
                fs::create_symlink(e.path(), copy / e.path().filename());
        }
        const fs::path file = copy / "templates" / "levels" / ("level_" + std::to_string(level) + ".json");
        json doc = json::parse(std::ifstream(file));
        vec3 at{0};
        for (const json& c : doc["children"])
            if (c["name"] == "barrels") at = {c["children"][0]["position"][0], 0, c["children"][0]["position"][2]};
        barrel_at = at;
        int n = 0;
        for (json& c : doc["children"]) {
            if (!c["name"].get<std::string>().starts_with("spawn_") || (gathered >= 0 && n >= gathered)) continue;
            c["position"] = {at.x + 1.5f, 0, at.z + 1.0f + 0.5f * static_cast<float>(n++)};
        }
        std::ofstream(file) << doc.dump(1);
        data_dir = copy.string();
    }

    // The view turned onto the point by a dragging finger until the crosshair shows red (or,
    // with `until_red` false, simply resting on it).
    bool aim_at(vec3 point, bool until_red = true) {
        return drag_view_onto(
            world(), point, look_finger, [this] { frames(1); }, [&] { return !until_red || crosshair_red(); });
    }

    bool crosshair_red() {
        const Image* mark = Gun::instance ? Gun::instance->crosshair.get() : nullptr;
        return mark && mark->color.r > 0.9f && mark->color.g < 0.1f;
    }

    // FIRE tapped once the gun is ready again; the shot it made.
    TraceEvent fire() {
        const std::size_t before = all("shot").size();
        for (int i = 0; i < 120 && all("shot").size() == before; ++i) tap(fire_button);
        EXPECT_GT(all("shot").size(), before) << "FIRE fired";
        return all("shot").back();
    }

    int explosion_sounds() {
        int n = 0;
        for (const PlayRecord& r : world().system<AudioSystem>().null_mixer()->log()) n += r.clip.starts_with("explosion");
        return n;
    }

    void open(int level) {
        open_level(level);
        press_start();
        frames(30);  // firing is allowed a moment after the start
    }

    void close_level() {
        runner.reset();
        events.clear();
        reset_process_statics();
        fs::remove_all(dir / "data");
    }

    vec3 barrel_at{0};
    const int look_finger = 31;
};

TEST_F(Barrel, AShotBarrelBlowsUpTheEnemiesBesideItButTheShotIsAMiss) {
    struct Case {
        int level;
        int gathered;  // soldiers come in at every spawn point in turn
        const char* who;
    };
    for (const Case c : {Case{18, 1, "an idle creature"}, Case{26, -1, "a soldier"}}) {
        SCOPED_TRACE(c.who);
        gather_spawns_at_barrel(c.level, c.gathered);
        open(c.level);
        const vec3 middle = barrel_at + vec3(0, 0.6f, 0);
        ASSERT_TRUE(aim_at(middle)) << "the crosshair turns red on the barrel";
        const int idle_goal = array_start_pos::EnmeisToKilledIdle;
        const int killed = GameManager::soldier_killed;

        const TraceEvent shot = fire();
        EXPECT_EQ(shot.text("tag"), "explosion_barrel");
        EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(shot.fields.at("damage"))) << "no damage sent";
        EXPECT_EQ(Gun::instance->bullet_missed, 1) << "the shot counts as a miss";
        frames(2);
        ASSERT_EQ(all("barrel_exploded").size(), 1u);
        const auto deaths = all("death");
        ASSERT_GE(deaths.size(), 1u) << c.who << " beside the barrel dies";
        EXPECT_EQ(hud("kills"), killed + static_cast<int>(deaths.size())) << "each counts as a kill";
        EXPECT_EQ(array_start_pos::EnmeisToKilledIdle, idle_goal - static_cast<int>(deaths.size()));
        EXPECT_EQ(explosion_sounds(), 1) << "the blast is heard";
        EXPECT_NE(world().find("barrel_explosion(Clone)"), nullptr) << "a flash and smoke";
        int fragments = 0;
        for (const GameObject* o : world().objects()) fragments += o->name() == "barrel_fragment(Clone)";
        EXPECT_EQ(fragments, 10) << "the drum flies apart";

        // What is left of it is scenery: the crosshair stays green and a shot does nothing.
        ASSERT_TRUE(aim_at(barrel_at + vec3(0, 0.2f, 0), false));
        frames(2);
        EXPECT_FALSE(crosshair_red());
        const TraceEvent again = fire();
        EXPECT_NE(again.text("tag"), "explosion_barrel");
        frames(30);
        EXPECT_EQ(all("barrel_exploded").size(), 1u) << "a barrel goes off once";
        EXPECT_EQ(all("death").size(), deaths.size());
        EXPECT_EQ(Gun::instance->bullet_missed, 2);

        close_level();
    }
}

TEST_F(Barrel, TheBlastIsSilentWithTheSoundMuted) {
    with_saved_data([](PrefStore& p) { p.set_string("Audio", "yes"); });
    gather_spawns_at_barrel(18, 1);
    open(18);
    ASSERT_TRUE(aim_at(barrel_at + vec3(0, 0.6f, 0)));
    fire();
    frames(2);
    ASSERT_EQ(all("barrel_exploded").size(), 1u);
    EXPECT_EQ(explosion_sounds(), 0);
    EXPECT_GE(all("death").size(), 1u) << "it still goes off";
}

TEST_F(Barrel, ABarrelInTheBlastGoesUpTooAShotOneAMomentLater) {
    // Level 54 has two barrels within a blast of each other on its right, and a third far off.
    struct Case {
        const char* button;
        double delay;  // of the second blast
    };
    for (const Case c : {Case{fire_button, 0.25}, Case{"/HUD/ingame_penel/rocket_button", 0}}) {
        SCOPED_TRACE(c.button);
        gather_spawns_at_barrel(54, 0);
        open(54);
        ASSERT_TRUE(aim_at(barrel_at + vec3(0, 0.6f, 0)));
        tap(c.button);
        ASSERT_TRUE(run_until([&] { return all("barrel_exploded").size() >= 2; }, 3)) << "both go up";
        const auto blasts = all("barrel_exploded");
        std::set<std::string> gone{blasts[0].text("barrel"), blasts[1].text("barrel")};
        EXPECT_EQ(gone, (std::set<std::string>{"/level_54(Clone)/barrels/barrel_0", "/level_54(Clone)/barrels/barrel_1"}));
        if (c.delay > 0) {
            EXPECT_EQ(blasts[0].text("barrel"), "/level_54(Clone)/barrels/barrel_0") << "the one shot";
        }
        EXPECT_NEAR(blasts[1].game_time - blasts[0].game_time, c.delay, 0.02);
        frames(60);
        EXPECT_EQ(all("barrel_exploded").size(), 2u) << "the third stands too far off";
        close_level();
    }
}

}  // namespace
}  // namespace fh
