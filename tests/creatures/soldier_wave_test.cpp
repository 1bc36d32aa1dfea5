// The wave spawner, the soldiers' position providers and the soldier's behaviour, on a small
// stage with the real soldier and helicopter templates.
#include <algorithm>

#include "creatures/class_of_trans.h"
#include "creatures/dest_positions.h"
#include "creatures/enemy_movement1.h"
#include "creatures/hunt_scene.h"
#include "creatures/position_distributor.h"
#include "creatures/target_properties.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/template_cache.h"

namespace fh::hunt_test {
namespace {

// The knobs a test turns before the stage is built; what it leaves out keeps the default. Tests
// fill it with designated initializers, which C++ accepts only in declaration order, so a new or
// moved field has to respect the order used in the calls to build().
struct WaveSetup {
    int waves = 1;
    int max_wave = 4;
    int helis = 0;
    int min_enemies = 0;
    int idle_to_kill = 3;
    int spawns = 3;
    bool pillars = false;  // the firing positions are pillars, each with the spot beside it
};

// A test calls build() once, brings in soldiers through the spawner or by instantiating the
// template itself, then steps frames and reads components, trace events or the probe. With waves
// set to 0 the spawner sends none, so a test has just the soldiers it placed.
class SoldierWaves : public HuntScene {
protected:
    // The level is set to 1 first, and the spawner's per-level arrays are filled at that same
    // index. The layout is put together inside one batch, and a single frame is stepped after it
    // closes, so a test starts with one frame already gone.
    void build(const WaveSetup& s) {
        GameManager::level_no = 1;
        world.begin_batch();
        build_stage();
        spawner = world.find_with_tag("enemy_spawner")->get_component<enemy_spawner>();
        spawner->number_of_waves[1] = s.waves;
        spawner->max_number_of_waves[1] = s.max_wave;
        spawner->number_of_helis[1] = s.helis;
        spawner->min_enemies = s.min_enemies;
        spawner->enemy_soldier_prefab = templates().load("templates/soldiers/soldier");
        spawner->heli_prefab = templates().load("templates/soldiers/helicopter");
        GameObject& layout = world.create_object("layout");
        layout.set_tag("env");
        auto& positions = layout.add_component<array_start_pos>();
        // Spawn positions stand ten units apart at z 40: three of them give x of -10, 0 and 10.
        for (int i = 0; i < s.spawns; ++i)
            positions.array_enemy_pos.push_back(spot(layout, "spawn", i, {-10.f + 10.f * float(i), 0, 40}));
        positions.MyLevelWave.push_back({false, {}, s.idle_to_kill});
        // The assignment copies `spots` after pool() has refilled it, so each holder ends up with
        // its own positions although they all pass through one shared member.
        pool<position_distributor>(layout, "dest_wand", {{-12, 0, 30}, {0, 0, 34}, {12, 0, 30}, {6, 0, 26}})
            .wandering_pos = spots;
        pool<dest_positions>(layout, "dest_pos", {{-8, 0, 20}, {8, 0, 20}}).dest_pos = spots;
        // This has to come before the next pool() call: `spots` still lists the firing positions
        // here, and that call clears it.
        for (const ObjectRef& fire : spots) mark_cover(layout, *fire.get(), s.pillars);
        pool<class_of_trans>(layout, "heli_spawn_pos", {{-60, 0, 120}, {60, 0, 120}}).trasn = spots;
        world.end_batch();
        step_frames(1);
    }

    TemplateCache& templates() { return world.system<TemplateCache>(); }

    // A sandbag spot, or a pillar spot as the layout tool places one: the pillar between the
    // spot and the post, and the spot the soldier steps out to, three units aside.
    void mark_cover(GameObject& layout, GameObject& fire, bool pillar) {
        // For the spot at (-8, 0, 20) the side spot is (-5, 0, 19) and the pillar's centre (-8, 2,
        // 18.2). A box four high centred at height 2 stands on the ground, and its 1.2 width
        // covers x from -8.6 to -7.4, so it hides the firing spot and leaves the side spot open.
        auto& cover = fire.add_component<target_properties>();
        cover.is_blocker = !pillar;
        cover.is_pillar = pillar;
        if (!pillar) return;
        const vec3 at = fire.transform().position();
        cover.pillar_new_destination = spot(fire, "side", 0, at + vec3{3, 0, -1});
        GameObject& column = world.create_object("pillar", &layout.transform());
        column.set_tag("blocker");
        column.transform().set_position(at + vec3{0, 2, -1.8f});
        column.add_component<BoxCollider>().set_size({1.2f, 4, 1.2f});
    }

    // The object is parented first and positioned afterwards, and `at` is a scene position, not an
    // offset from the parent: mark_cover() adds the firing spot's own position before it passes
    // the side spot in.
    ObjectRef spot(GameObject& parent, const std::string& name, int i, vec3 at) {
        GameObject& o = world.create_object(name + "_" + std::to_string(i), &parent.transform());
        o.transform().set_position(at);
        return o.ref();
    }
    // A tagged holder with one component and its spots, left in `spots`.
    template <class C>
    C& pool(GameObject& parent, const std::string& tag, std::vector<vec3> at) {
        GameObject& holder = world.create_object(tag, &parent.transform());
        holder.set_tag(tag);
        // Emptied on each call, so the list holds the latest holder's spots and nothing from the
        // one before.
        spots.clear();
        for (std::size_t i = 0; i < at.size(); ++i) spots.push_back(spot(holder, tag, int(i), at[i]));
        return holder.add_component<C>();
    }

    // Objects with the soldier tag count only when they have no parent and carry the movement
    // component, so a tagged child of a soldier is not taken for another one. A fallen soldier
    // stays in this list for as long as it keeps its tag.
    std::vector<GameObject*> soldiers() const {
        std::vector<GameObject*> out;
        for (GameObject* o : world.find_all_with_tag("enemy_soldier"))
            if (!o->transform().parent() && o->get_component<enemy_movement1>()) out.push_back(o);
        return out;
    }
    // One such hit is enough to bring down a soldier from the template; the tests count a death
    // for each soldier shot this way.
    static void shoot(GameObject* soldier) { soldier->send_message("damage_is", 50.f); }

    enemy_spawner* spawner = nullptr;
    std::vector<ObjectRef> spots;
};

// Five soldiers over three positions wrap round: the ids run 0, 1, 2 and then start again at 0, 1.
TEST_F(SoldierWaves, AWaveOfFiveFromThreeSpawnPositionsUsesThemInTurn) {
    build({.waves = 1, .max_wave = 6});
    // Queued after build() and before the frames in which the wave is drawn, so that draw is the
    // one to take the value.
    world.random().queue_int(5);  // the wave's size
    step_frames(12);
    std::vector<int> ids;
    for (GameObject* s : soldiers()) ids.push_back(s->get_component<enemy_properties>()->my_id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 0, 1}));
    ASSERT_NE(last("wave"), nullptr);
    EXPECT_EQ(std::get<std::int64_t>(last("wave")->fields.at("size")), 5);
}

TEST_F(SoldierWaves, WithNoMinimumTheNextWaveWaitsUntilNoEnemyIsLeft) {
    build({.waves = 2, .min_enemies = 0});
    step_frames(10);
    // With the default max_wave of 4 a wave comes out as three soldiers here; the level-goal test
    // counts on the same number.
    ASSERT_EQ(soldiers().size(), 3u);
    shoot(soldiers()[0]);
    // The first soldier shot still has its tag, so index 1 is the second soldier and the third is
    // the one left standing.
    shoot(soldiers()[1]);
    // Three seconds outlast the two for which the dead keep their tag, so by now the living
    // soldier alone holds the next wave back.
    run(3);
    EXPECT_EQ(count("wave"), 1) << "one soldier still stands";
    shoot(soldiers().back());
    // At 1.5 seconds the last body is still tagged; the further second below makes 2.5, past the
    // two-second limit.
    run(1.5f);
    EXPECT_EQ(count("wave"), 1) << "the dead keep their tag for two seconds";
    run(1);
    EXPECT_EQ(count("wave"), 2);
}

TEST_F(SoldierWaves, TheLastWaveBringsEveryHelicopterStillDue) {
    build({.waves = 1, .helis = 2});
    step_frames(10);
    std::vector<const TraceEvent*> helis;
    // Pointers into `events` are kept rather than copies, which holds as long as no frame is
    // stepped before they are read.
    for (const TraceEvent& e : events)
        if (e.name == "spawn" && std::get<std::string>(e.fields.at("kind")) == "helicopter") helis.push_back(&e);
    ASSERT_EQ(helis.size(), 2u);
    EXPECT_EQ(helis[0]->game_time, helis[1]->game_time) << "the wave's own and the one still due, in one frame";
    EXPECT_EQ(world.find_all_with_tag("vehicle").size(), 2u);
    EXPECT_TRUE(GameManager::waves_completed);
}

// Waves sent and every soldier down: the level is won, whether or not it had waves at all.
class SoldierLevelGoals : public SoldierWaves, public ::testing::WithParamInterface<int> {};

// With 0 waves the kill goal is 0 as well and the level is won without a shot; with 2 waves it is
// won after six deaths.
TEST_P(SoldierLevelGoals, ALevelIsWonOnceItsWavesAreOutAndItsGoalsMet) {
    const int waves = GetParam();
    build({.waves = waves, .idle_to_kill = 3 * waves});
    // Everyone found is shot on every frame, for up to twelve seconds or until a result arrives.
    // Bodies that still have their tag are hit again, so the exact death count below also shows
    // that a soldier dies only once.
    for (int frame = 0; frame < 60 * 12 && probe->results.empty(); ++frame) {
        for (GameObject* s : soldiers()) shoot(s);
        step_frames(1);
    }
    EXPECT_EQ(count("waves_done"), 1);
    EXPECT_EQ(count("death"), 3 * waves);
    EXPECT_EQ(probe->results, std::vector<bool>{true});
}
INSTANTIATE_TEST_SUITE_P(Waves, SoldierLevelGoals, ::testing::Values(0, 2));

TEST_F(SoldierWaves, ProvidersNeverHandOnePositionToTwoSoldiers) {
    build({.waves = 0});
    // The capture starts before any soldier exists, so it is in place when the fifth one finds no
    // position.
    LogCapture log;
    auto* wander = world.find_with_tag("dest_wand")->get_component<position_distributor>();
    const ObjectTemplate& soldier = *templates().load("templates/soldiers/soldier");
    std::vector<enemy_movement1*> squad;
    for (int i = 0; i < 5; ++i)
        squad.push_back(world.instantiate(soldier, {0, 0, 30}, identity_rotation).get_component<enemy_movement1>());
    step_frames(2);
    auto held = [&] {
        std::vector<int> out;
        for (enemy_movement1* m : squad) out.push_back(m->recieve_pos_wand);
        return out;
    };
    // Takes its own copy, drops the -1 of soldiers without a position, since several may have
    // none, and sorts so that equal indices become neighbours: {2, -1, 0, 3, 1} turns into {0, 1,
    // 2, 3}, which has no pair.
    auto distinct = [](std::vector<int> v) {
        std::erase(v, -1);
        std::sort(v.begin(), v.end());
        return std::adjacent_find(v.begin(), v.end()) == v.end();
    };
    const std::vector<int> first = held();
    EXPECT_EQ(std::count(first.begin(), first.end(), -1), 1) << "four spots, five soldiers";
    EXPECT_TRUE(log.contains("no free wandering position for /soldier(Clone)"));
    // The soldiers redraw one after another while the others keep theirs, so a provider that
    // overlooked a held position would soon produce a pair.
    for (int round = 0; round < 50; ++round) {
        for (enemy_movement1* m : squad) wander->get_random_position(m->game_object(), m->recieve_pos_wand);
        ASSERT_TRUE(distinct(held()));
    }
    // A fallen soldier's spot goes back to the pool.
    const int freed = squad[0]->recieve_pos_wand;
    // The index is saved above because the soldier's component must not be read once its object is
    // destroyed.
    world.destroy(squad[0]->game_object());
    step_frames(1);
    EXPECT_FALSE(wander->is_held(freed));
}

TEST_F(SoldierWaves, ASoldierFindingEveryFiringPositionHeldTakesTheFirstThatFrees) {
    build({.waves = 0, .pillars = true});  // two firing positions
    const ObjectTemplate& soldier = *templates().load("templates/soldiers/soldier");
    std::vector<enemy_movement1*> squad;
    for (int i = 0; i < 3; ++i)
        squad.push_back(
            world.instantiate(soldier, {4.f * float(i), 0, 30}, identity_rotation).get_component<enemy_movement1>());
    step_frames(2);
    // The order matters: the first two take the two positions, which leaves the third with -1 and
    // waiting.
    for (enemy_movement1* m : squad) m->start_firing();
    ASSERT_GE(squad[0]->recieve_pos_firing, 0);
    ASSERT_GE(squad[1]->recieve_pos_firing, 0);
    EXPECT_EQ(squad[2]->recieve_pos_firing, -1) << "both held";
    const int freed = squad[0]->recieve_pos_firing;
    squad[0]->game_object().send_message("damage_is", 100.f);
    step_frames(2);
    EXPECT_EQ(squad[2]->recieve_pos_firing, freed) << "the waiting soldier took the fallen one's spot";
    // Being given the position and running to it are separate steps, so the soldier gets thirty
    // more frames before its mode and destination are checked.
    step_frames(30);
    EXPECT_TRUE(squad[2]->firing_mode_activated);
    EXPECT_NEAR(squad[2]->navmesh.get()->destination().x, squad[2]->target_point_firing.x, 1e-3f) << "and runs there";
}

TEST_F(SoldierWaves, ASoldierAlternatesItsTwoLookArounds) {
    build({.waves = 0});
    GameObject& soldier = world.instantiate(*templates().load("templates/soldiers/soldier"), {0, 0, 30}, identity_rotation);
    // Set far above what forty seconds can hold, so the soldier goes on looking around instead of
    // moving on to the post.
    soldier.get_component<enemy_movement1>()->looks_before_spotting = 100;
    auto* anim = soldier.get_component<Animator>();
    std::vector<std::string> looks;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        step_frames(1);
        const std::string& state = anim->current_state();
        // States are recorded when they change, with a walk noted between two look-arounds.
        // Without that entry the same look-around played twice, with a walk between, would
        // collapse into one and a failure to alternate would go unseen.
        if ((state == "look_here_there" || state == "idle_look") && (looks.empty() || looks.back() != state))
            looks.push_back(state);
        else if (state == "walk" && !looks.empty() && looks.back() != "walk")
            looks.push_back("walk");
    }
    std::erase(looks, "walk");
    ASSERT_GE(looks.size(), 3u);
    for (std::size_t i = 0; i < looks.size(); ++i)
        EXPECT_EQ(looks[i], i % 2 == 0 ? "look_here_there" : "idle_look") << "look-around " << i;
}

TEST_F(SoldierWaves, AComradesDeathNearbySendsASoldierToCoverToFireAtThePost) {
    build({.waves = 0});
    const ObjectTemplate& tpl = *templates().load("templates/soldiers/soldier");
    GameObject& fallen = world.instantiate(tpl, {0, 0, 30}, identity_rotation);
    // Six units from the fallen soldier, while the next one stands 45 away; the hearing distance
    // lies between the two.
    GameObject& near = world.instantiate(tpl, {6, 0, 30}, identity_rotation);
    GameObject& far = world.instantiate(tpl, {0, 0, 75}, identity_rotation);
    step_frames(2);
    shoot(&fallen);
    step_frames(1);
    EXPECT_TRUE(near.get_component<enemy_movement1>()->firing_mode_activated);
    EXPECT_FALSE(far.get_component<enemy_movement1>()->firing_mode_activated) << "out of earshot";
    // Long enough to run to the sandbags and fire several bursts from there.
    run(20);
    EXPECT_GT(count("soldier_fire"), 3) << "bursts from behind the sandbags";
    EXPECT_GT(health->overall_damage, 0);
}

// A soldier behind a pillar waits, steps out to the spot beside it and fires, and after its
// bursts moves on to the next free pillar, where it does the same. With a comrade holding the
// only other pillar it goes back behind its own and steps out again. It never stays hidden, nor
// stands silent where its last burst left it.
class SoldierAtPillars : public SoldierWaves, public ::testing::WithParamInterface<int> {};

TEST_P(SoldierAtPillars, EverySoldierKeepsSteppingOutToFire) {
    const int squad = GetParam();
    build({.waves = 0, .pillars = true});
    auto* pillars = world.find_with_tag("dest_pos")->get_component<dest_positions>();
    // What one soldier has done so far. The two lists grow together, one entry for each step-out,
    // and `state` keeps the last animation seen so that only a change is acted on.
    struct Watch {
        GameObject* soldier = nullptr;
        std::string state;
        std::vector<int> step_outs;  // the pillar held at each step-out
        std::vector<bool> fired_beside;
    };
    std::vector<Watch> watches;
    const ObjectTemplate& soldier = *templates().load("templates/soldiers/soldier");
    for (int i = 0; i < squad; ++i)
        watches.emplace_back().soldier = &world.instantiate(soldier, {4.f * float(i), 0, 30}, identity_rotation);
    // Distance is measured on the ground plane. The side spot lies about 3.16 units from the
    // hidden one (three across, one forward), so a limit of 2 rejects shots fired from behind the
    // pillar. `held` must be a real index, not -1.
    auto beside_its_pillar = [&](const GameObject& soldier, int held) {
        const auto* cover = pillars->dest_pos[std::size_t(held)].get()->get_component<target_properties>();
        const vec3 side = cover->get_pillar_new_destination()->transform().position();
        const vec3 at = soldier.transform().position();
        return glm::length(vec2(at.x - side.x, at.z - side.z)) <= 2;
    };
    auto all_stepped_out = [&](std::size_t n) {
        return std::ranges::all_of(watches, [n](const Watch& w) { return w.step_outs.size() >= n; });
    };
    // Ends as soon as every soldier has stepped out four times, or after ninety seconds, when the
    // assertion below reports who fell short.
    for (int frame = 0; frame < 60 * 90 && !all_stepped_out(4); ++frame) {
        step_frames(1);
        for (Watch& w : watches) {
            const std::string& state = w.soldier->get_component<Animator>()->current_state();
            if (state == w.state) continue;
            w.state = state;
            const int held = w.soldier->get_component<enemy_movement1>()->recieve_pos_firing;
            if (state == "after_pillar_run") {
                w.step_outs.push_back(held);
                w.fired_beside.push_back(false);
            } else if (state == "stand_fire" && !w.step_outs.empty() && beside_its_pillar(*w.soldier, held)) {
                w.fired_beside.back() = true;
            }
        }
    }
    for (std::size_t s = 0; s < watches.size(); ++s) {
        const Watch& w = watches[s];
        SCOPED_TRACE("soldier " + std::to_string(s));
        ASSERT_GE(w.step_outs.size(), 4u) << "it came out from behind a pillar again and again";
        // The last step-out is left out: the watch may end on the very frame it begins, before any
        // shot, and it has no successor to compare its pillar with.
        for (std::size_t i = 0; i + 1 < w.step_outs.size(); ++i) {
            EXPECT_TRUE(w.fired_beside[i]) << "step-out " << i;
            // Alone it moves on to the other pillar; with the other one held it keeps its own.
            if (squad == 1) EXPECT_NE(w.step_outs[i], w.step_outs[i + 1]) << "step-out " << i;
            else EXPECT_EQ(w.step_outs[i], w.step_outs[i + 1]) << "step-out " << i;
        }
    }
}
// There are two pillars, so one soldier always has a free one to move to, and two soldiers leave
// none.
INSTANTIATE_TEST_SUITE_P(Squads, SoldierAtPillars, ::testing::Values(1, 2));

}  // namespace
}  // namespace fh::hunt_test
