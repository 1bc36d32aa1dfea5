/*
 * Gives the creature tests a complete level without scene files. build_level() turns a LevelSetup
 * into JSON templates, creates the stage and the starter in one batch, links them and steps one
 * frame; a test then starts play and steps the world at a fixed 60 frames a second. What happened
 * is read from the components themselves, the probe's records and the trace events gathered since
 * SetUp. Call build_level() before any helper that uses starter, such as birds() or chaser().
 */
#pragma once
// A small hunting level built in code: ground with a nav mesh, the HUD, the player, the
// wave spawner and the level builder with one layout and a creature template.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "creatures/bird_movement_1.h"
#include "creatures/enemy_damage.h"
#include "creatures/enemy_properties.h"
#include "creatures/enemy_spawner.h"
#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/object_template.h"
#include "engine/services/pref_store.h"
#include "engine/ui/text.h"
#include "level/array_start_pos.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"
#include "trace_events.h"

namespace fh::hunt_test {

using json = nlohmann::json;

// Records the messages the HUD and the player receive by name.
struct MessageProbe : Component {
    std::vector<bool> results;
    std::vector<int> health_reports;
    int deaths = 0;
    // Ties the message names to the handlers, so a message sent by name to the HUD ends up in the
    // lists above.
    static void bind(Binding<MessageProbe>& b) {
        b.op<&MessageProbe::game_is_ended>("game_is_ended")
            .op<&MessageProbe::health_changes>("health_changes")
            .op<&MessageProbe::player_dead>("player_dead");
    }
    void game_is_ended(bool won) { results.push_back(won); }
    void health_changes(int damage) { health_reports.push_back(damage); }
    void player_dead() { ++deaths; }
};

// What a test may vary about its level; the defaults give one creature that is sent out and dies
// of one hit.
struct LevelSetup {
    // One entry for each creature in the level, so {0, 0} makes two.
    std::vector<int> elements{0};
    // One entry for each chaser, not for each creature. With fewer entries than elements, some
    // creatures are never called to chase.
    std::vector<int> hit_points{1};
    int running_to_kill = 0;
    bool compulsory = false;
    std::vector<vec3> spawns{{0, 0, 40}, {-20, 0, 30}, {20, 0, 30}};
    int templates = 1;
    // Also the index at which build_level() stores the layout.
    int level = 1;
    int chapter = 1;
    int second_per_bird = 10;
};

// Builds a creature whose three markers sit at heights 1, 2 and 3. MyGlows refers to them by path,
// such as /lion/glow_0, so the paths and the children's names are made from the same strings and
// must stay in step.
inline json creature_template(const std::string& name) {
    const std::string root = "/" + name;
    json glows = json::array();
    json children = json::array();
    for (int i = 0; i < 3; ++i) {
        const std::string glow = "glow_" + std::to_string(i);
        glows.push_back(root + "/" + glow);
        children.push_back({{"name", glow}, {"position", {0, 1 + i, 0}}});
    }
    return {{"name", name},
            {"tag", "enemy_soldier"},
            {"components",
             {{{"type", "NavAgent"}},
              {{"type", "BoxCollider"}},
              {{"type", "enemy_damage"}},
              {{"type", "enemy_properties"}},
              {{"type", "bird_movement_1"},
               {"fields", {{"MyGlows", glows}, {"MyMinSpeed", 1}, {"MyMaxSpeed", 2}, {"SumSpeed", 10}}}}}},
            {"children", children}};
}

// Builds the level's layout with a single wave. The fields name their objects by path under
// /layout, so renaming a child here means changing its path as well.
inline json layout_template(const LevelSetup& setup) {
    json spawns = json::array(), children = json::array(), lions = json::array();
    for (std::size_t i = 0; i < setup.spawns.size(); ++i) {
        const std::string name = "spawn_" + std::to_string(i);
        spawns.push_back("/layout/" + name);
        children.push_back({{"name", name}, {"position", {setup.spawns[i].x, setup.spawns[i].y, setup.spawns[i].z}}});
    }
    for (int hp : setup.hit_points) lions.push_back({{"HitPoints", hp}});
    children.push_back({{"name", "post"}, {"position", {0, 1.6, 0}}});
    children.push_back({{"name", "picking"}, {"position", {0, 0, 6}}});
    json wander = {{"name", "wander"}, {"tag", "bird_moving_container"}, {"children", json::array()}};
    const float wander_points[][2] = {{-15, 30}, {0, 45}, {15, 30}, {10, 40}};
    // Four points for wandering; the creatures' way_points come to five because the container
    // itself takes index 0.
    for (int i = 0; i < 4; ++i)
        wander["children"].push_back(
            {{"name", "w" + std::to_string(i)}, {"position", {wander_points[i][0], 0, wander_points[i][1]}}});
    children.push_back(wander);
    json back = {{"name", "back"}, {"tag", "bird_movingback_container"}, {"children", json::array()}};
    // Puts the points to flee to at x = -30, 0 and 30, all at z = 55, beyond the spawns but still
    // on the ground, which ends at 60.
    for (int i = 0; i < 3; ++i)
        back["children"].push_back({{"name", "b" + std::to_string(i)}, {"position", {-30 + 30 * i, 0, 55}}});
    children.push_back(back);
    // Brace depth matters to the JSON library: a list made up of name and value pairs becomes an
    // object, and one more pair of braces makes it an array of one, as components and MyLevelWave
    // need.
    return {{"name", "layout"},
            {"tag", "env"},
            {"components",
             {{{"type", "array_start_pos"},
               {"fields",
                {{"array_enemy_pos", spawns},
                 {"level_elements", setup.elements},
                 {"player_start_pos", "/layout/post"},
                 {"PickingPoint", "/layout/picking"},
                 {"MyLevelWave",
                  {{{"KillLionCumpolsory", setup.compulsory},
                    {"LionsToChase", lions},
                    {"RunningEnemiesToKill", setup.running_to_kill}}}}}}}}},
            {"children", children}};
}

class HuntScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Latches such as bird_movement_1::Called outlive a world, so they are cleared before and
        // after each test; otherwise one test's attack would hold back the next test's creatures.
        reset_process_statics();
        record_trace(world, events);
        // With this key stored the first chaser isn't held for the tutorial; the test about that
        // hold deletes it again.
        prefs().set_int("FirstLevelTut", 1);
        prefs().set_int("armour_selected", -1);
    }
    void TearDown() override { reset_process_statics(); }

    PrefStore& prefs() { return world.system<PrefStore>(); }

    // The scene a level is played in, without a level built yet.
    void build_stage() {
        GameObject& ground = world.create_object("ground");
        ground.set_tag("ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the spawns and
        // waypoints lie.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>().set_size({120, 1, 120});
        world.create_object("surface").add_component<NavMeshSurface>().cell_size = 0.5f;

        hud = &world.create_object("HUD");
        hud->set_tag("ingamegui");
        gui = &hud->add_component<InGameGUI>();
        manager = &hud->add_component<GameManager>();
        // Sits on the HUD object beside the real scripts, so it hears the messages sent there
        // without replacing a receiver.
        probe = &hud->add_component<MessageProbe>();
        clock_text = &hud->add_component<Text>();
        manager->time_to_over_text = clock_text;

        player = &world.create_object("Player");
        player->set_tag("Player");
        health = &player->add_component<player_damage_controller>();
        health->InGameGuiScript = gui;

        GameObject& spawner_obj = world.create_object("spawner");
        spawner_obj.set_tag("enemy_spawner");
        auto& spawner = spawner_obj.add_component<enemy_spawner>();
        spawner.number_of_waves.assign(30, 0);
        spawner.number_of_humvees.assign(30, 0);
        spawner.number_of_helis.assign(30, 0);
        spawner.max_number_of_waves.assign(30, 5);
    }

    void build_level(const LevelSetup& setup) {
        // The level and chapter are statics, set before the objects that may read them are
        // created.
        GameManager::level_no = setup.level;
        GameManager::ChapterNum = setup.chapter;
        world.begin_batch();
        build_stage();
        GameObject& starter_obj = world.create_object("starter");
        starter_obj.set_tag("starter");
        starter = &starter_obj.add_component<game_starter>();
        starter->GuiScript = gui;
        starter->ingame_music = hud;
        starter->Second_per_bird = setup.second_per_bird;
        for (int i = 0; i < setup.templates; ++i)
            starter->prefabs_enemy_objs.push_back(std::make_shared<const ObjectTemplate>(
                "templates/creatures/lion", creature_template("lion")));
        // Level 1 makes two slots and fills slot 1; the lower slots stay empty, so no other level
        // can be built from this array.
        starter->env_array.resize(static_cast<std::size_t>(setup.level) + 1);
        starter->env_array[static_cast<std::size_t>(setup.level)] =
            std::make_shared<const ObjectTemplate>("templates/levels/test", layout_template(setup));
        // These links close a circle: the starter needs the HUD scripts and they need the starter,
        // so they can be set only once both exist, still inside the batch.
        manager->StarerScript = starter;
        gui->StarterScript = starter;
        world.end_batch();
        step_frames(1);
    }

    void step_frames(int n) {
        // The step is real time. Under a time scale of 0.2, sixty steps move the game clock by
        // just 0.2 s.
        for (int i = 0; i < n; ++i) world.step(1.f / 60.f);
    }
    // Real seconds of frames.
    void run(float seconds) { step_frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    // Looks before each step and once more after the last, so a condition that already holds costs
    // no frame and one met on the final frame still counts. A limit of 5 s allows up to 300 steps.
    template <class P>
    bool run_until(P pred, float max_seconds) {
        for (int i = 0; i < static_cast<int>(max_seconds * 60); ++i) {
            if (pred()) return true;
            world.step(1.f / 60.f);
        }
        return pred();
    }

    std::vector<GameObject*> birds() const {
        std::vector<GameObject*> out;
        // Creatures that no longer exist are skipped, so an index into the result can mean a
        // different creature after a death; keep the pointer instead.
        for (const ObjectRef& r : starter->BirdsList)
            if (GameObject* o = r.get()) out.push_back(o);
        return out;
    }
    // Dereferences without a check: the creature must carry the component, as those from
    // creature_template() do.
    static bird_movement_1& movement(GameObject* bird) { return *bird->get_component<bird_movement_1>(); }
    static enemy_damage& damage(GameObject* bird) { return *bird->get_component<enemy_damage>(); }
    GameObject* chaser() const {
        // Returns the first creature marked as going to the picking point, in list order, even if
        // more than one is marked.
        for (GameObject* b : birds())
            if (movement(b).GoingToPick) return b;
        return nullptr;
    }
    // Starts play and waits for the egg run to send its creature.
    GameObject* start_and_wait_for_chaser() {
        starter->start_the_game();
        // Waits up to five real seconds; null means that no creature was sent, and tests assert on
        // it before going on.
        run_until([&] { return chaser() != nullptr; }, 5);
        return chaser();
    }

    // Counts from SetUp on and is not reset by a second build_level() in the same test.
    int count(std::string_view name) const { return count_events(events, name); }
    const TraceEvent* last(std::string_view name) const { return last_event(events, name); }

    World world;
    TraceEvents events;
    // The world owns the objects behind these pointers. They are null until build_level() runs and
    // dangle once their objects are destroyed, until the next build sets them again.
    GameObject* hud = nullptr;
    InGameGUI* gui = nullptr;
    GameManager* manager = nullptr;
    MessageProbe* probe = nullptr;
    Text* clock_text = nullptr;
    GameObject* player = nullptr;
    player_damage_controller* health = nullptr;
    game_starter* starter = nullptr;
};

}  // namespace fh::hunt_test
