/*
 * Boots each level from 1 to 84 that has a layout file in a headless runner of its own, steps
 * frames until the level scene is up, then inspects the live world instead of the data files. The
 * navigation mesh is checked first, because the layout checks ask it for points and paths.
 * Creature counts, spawns, waypoints and barrels follow, then the one sun that should be lit. Sun
 * names gathered across the later levels are judged together at the end, as variety can't be seen
 * in a single level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "app/headless_runner.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/visual/light.h"
#include "creatures/enemy_spawner.h"
#include "engine/core/game_object.h"
#include "level/array_start_pos.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

bool on_mesh(const Navigation& nav, vec3 p, float within) { return nav.sample_position(p, within).has_value(); }

// A path that comes back may stop short of the target, so being non-empty is not enough: its last
// point must also lie within 1.5 units of `to`.
bool reaches(const Navigation& nav, vec3 from, vec3 to) {
    const std::vector<vec3> path = nav.calculate_path(from, to);
    return !path.empty() && distance(path.back(), to) < 1.5f;
}

// Positions of the direct children of the object with this tag. Without such an object the list is
// empty, which fails the count check for the bird containers and passes for the `dest_` ones.
std::vector<vec3> waypoints(const World& w, const char* tag) {
    std::vector<vec3> out;
    if (const GameObject* container = w.find_with_tag(Name(tag)))
        for (const Transform* child : container->transform().children()) out.push_back(child->position());
    return out;
}

// What a level's layout promises: enough creatures (or soldiers) for its goal counters, and
// every place a creature stands, walks or runs to on the navigation mesh and reachable.
void check_layout(World& w, int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto* layout = w.find_object_of_type<array_start_pos>();
    // A fatal failure returns from this function only; the test goes on to the sun check and the
    // next level.
    ASSERT_NE(layout, nullptr);
    const Navigation& nav = w.system<Navigation>();
    int chasers = 0, idle = 0;
    for (const LionWaveInfo& wave : layout->MyLevelWave) {
        chasers += static_cast<int>(wave.LionsToChase.size());
        idle += wave.RunningEnemiesToKill;
    }
    const auto* spawner = w.find_object_of_type<enemy_spawner>();
    // The level number itself is the index, so level 1 reads element 1; the size test has to come
    // first to keep the read in range.
    const bool sends_waves = spawner && level < static_cast<int>(spawner->number_of_waves.size()) &&
                             spawner->number_of_waves[static_cast<std::size_t>(level)] > 0;
    if (!sends_waves) {
        // Two waves with 3 and 2 chasers and 1 running enemy each need 5 + 2 = 7 level elements.
        EXPECT_GE(static_cast<int>(layout->level_elements.size()), chasers + idle) << "too few creatures for the goal";
    }
    EXPECT_GT(chasers + idle, 0) << "a level with nothing to kill is a free win";

    const GameObject* pick = layout->PickingPoint.get();
    const GameObject* post = layout->player_start_pos.get();
    ASSERT_TRUE(pick && post);
    const vec3 goal = pick->transform().position();
    EXPECT_TRUE(on_mesh(nav, goal, 1)) << "picking point";
    EXPECT_TRUE(on_mesh(nav, post->transform().position(), 2.5f)) << "player's post";
    for (std::size_t i = 0; i < layout->array_enemy_pos.size(); ++i) {
        const GameObject* spawn = layout->array_enemy_pos[i].get();
        ASSERT_NE(spawn, nullptr) << "spawn " << i;
        EXPECT_TRUE(reaches(nav, spawn->transform().position(), goal)) << "spawn " << i << " cannot reach the picking point";
    }
    std::vector<vec3> places{goal, post->transform().position()};
    // Dereferencing each spawn is sound here because the loop above has already returned on a null
    // one.
    for (const ObjectRef& spawn : layout->array_enemy_pos) places.push_back(spawn.get()->transform().position());
    for (const char* tag : {"bird_moving_container", "bird_movingback_container", "dest_wand", "dest_pos"}) {
        const std::vector<vec3> points = waypoints(w, tag);
        places.insert(places.end(), points.begin(), points.end());
        if (std::string_view(tag).starts_with("dest_")) continue;  // soldier levels only
        EXPECT_GE(points.size(), 2u) << tag;
        for (const vec3& p : points) EXPECT_TRUE(reaches(nav, goal, p)) << tag << " waypoint off the mesh or cut off";
    }
    // An explosive barrel never stands where something starts, walks to or fires from.
    for (const GameObject* barrel : w.find_all_with_tag(Name("explosion_barrel")))
        for (const vec3& p : places) {
            const vec3 at = barrel->transform().position();
            // Height is left out: a barrel at x 3, z 0 and a point at x 1, z 1 are about 2.24
            // apart and fail, however far one is above the other.
            EXPECT_GE(glm::length(vec2(at.x - p.x, at.z - p.z)), 2.5f) << barrel->path() << " in the way";
        }
}

// Every level loads and keeps its layout's promises. Levels load their navigation mesh from
// data/navmesh; a mesh baked from other geometry (an environment edited since) is not found,
// and the level would build it at start.
// The sun of the lighting set the level shows: one sun of the shown chapter shines, and the
// first three levels always show the chapter's first set.
std::string lit_sun(World& w, int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::vector<const GameObject*> lit;
    int first_set = 0;
    for (const GameObject* o : w.objects()) {
        if (o->name() != "lighting" || !o->active_in_hierarchy()) continue;
        const auto& suns = o->transform().children();
        for (std::size_t i = 0; i < suns.size(); ++i)
            if (const auto* l = suns[i]->game_object().get_component<Light>(); l && l->enabled()) {
                lit.push_back(&suns[i]->game_object());
                // Counts a lit sun only when it is its parent's first child, so with one sun lit
                // the total is 1 for the first set and 0 for any other.
                first_set += i == 0;
            }
    }
    // A non-fatal check, since the fatal kind can't be used in a function that returns a value;
    // the return below therefore handles an empty list.
    EXPECT_EQ(lit.size(), 1u);
    if (level <= 3) {
        EXPECT_EQ(first_set, 1) << "the first levels show the chapter's first set";
    }
    return lit.empty() ? "" : lit.front()->name();
}

TEST(BakedLevels, EveryLevelLoadsWithABakedMeshAndAPlayableLayout) {
    const fs::path profile = fs::temp_directory_path() / ("fh_baked_levels_" + std::to_string(::getpid()));
    const fs::path levels = Assets::default_root() / "templates" / "levels";
    int checked = 0;
    std::set<std::string> suns_after_three;
    for (int level = 1; level <= 84; ++level) {
        if (!fs::exists(levels / ("level_" + std::to_string(level) + ".json"))) continue;
        // All levels run in one process, so static state left by the previous level must be
        // cleared before the next runner is built.
        reset_process_statics();
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = level;
        o.profile_dir = profile.string();
        HeadlessRunner runner(o);
        ASSERT_TRUE(runner.start()) << "level " << level;
        // The level comes up through the menu's loading panel.
        for (int i = 0; i < 300 && runner.world().system<SceneManager>().active_scene() != "1"; ++i) runner.frame();
        runner.frame();
        const Navigation& nav = runner.world().system<Navigation>();
        EXPECT_TRUE(nav.has_mesh()) << "level " << level;
        EXPECT_TRUE(nav.loaded_from_bake()) << "level " << level
                                            << ": its navigation mesh is not baked from its current geometry; "
                                               "run tools/bake_navmeshes.py";
        check_layout(runner.world(), level);
        const std::string sun = lit_sun(runner.world(), level);
        // The first three levels are bound to the first set and would say nothing about variety.
        if (level > 3) suns_after_three.insert(sun);
        ++checked;
    }
    // Levels without a file are skipped silently, so this minimum keeps a wrong or empty data
    // folder from passing.
    EXPECT_GE(checked, 21);
    EXPECT_GE(suns_after_three.size(), 4u) << "later levels draw among their chapter's sets";
    reset_process_statics();
    fs::remove_all(profile);
}

}  // namespace
}  // namespace fh
