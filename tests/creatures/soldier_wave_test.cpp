// The wave spawner, the soldiers' position providers and the soldier's behaviour, on a small
// stage with the real soldier and helicopter templates.
#include <algorithm>

#include "creatures/dest_positions.h"
#include "creatures/class_of_trans.h"
#include "creatures/enemy_movement1.h"
#include "creatures/hunt_scene.h"
#include "creatures/position_distributor.h"
#include "creatures/target_properties.h"
#include "engine/anim/animator.h"
#include "engine/scene/template_cache.h"

namespace fh::hunt_test {
namespace {

struct WaveSetup {
    int waves = 1;
    int max_wave = 4;
    int helis = 0;
    int min_enemies = 0;
    int idle_to_kill = 3;
    int spawns = 3;
};

class SoldierWaves : public HuntScene {
protected:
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
        for (int i = 0; i < s.spawns; ++i)
            positions.array_enemy_pos.push_back(spot(layout, "spawn", i, {-10.f + 10.f * float(i), 0, 40}));
        positions.MyLevelWave.push_back({false, {}, s.idle_to_kill});
        pool<position_distributor>(layout, "dest_wand", {{-12, 0, 30}, {0, 0, 34}, {12, 0, 30}, {6, 0, 26}})
            .wandering_pos = spots;
        pool<dest_positions>(layout, "dest_pos", {{-8, 0, 20}, {8, 0, 20}}).dest_pos = spots;
        for (const ObjectRef& fire : spots) fire.get()->add_component<target_properties>().is_blocker = true;
        pool<class_of_trans>(layout, "heli_spawn_pos", {{-60, 0, 120}, {60, 0, 120}}).trasn = spots;
        world.end_batch();
        step_frames(1);
    }

    TemplateCache& templates() { return world.system<TemplateCache>(); }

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
        spots.clear();
        for (std::size_t i = 0; i < at.size(); ++i) spots.push_back(spot(holder, tag, int(i), at[i]));
        return holder.add_component<C>();
    }

    std::vector<GameObject*> soldiers() const {
        std::vector<GameObject*> out;
        for (GameObject* o : world.find_all_with_tag("enemy_soldier"))
            if (!o->transform().parent() && o->get_component<enemy_movement1>()) out.push_back(o);
        return out;
    }
    static void shoot(GameObject* soldier) { soldier->send_message("damage_is", 50.f); }

    enemy_spawner* spawner = nullptr;
    std::vector<ObjectRef> spots;
};

TEST_F(SoldierWaves, AWaveOfFiveFromThreeSpawnPositionsUsesThemInTurn) {
    build({.waves = 1, .max_wave = 6});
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
    ASSERT_EQ(soldiers().size(), 3u);
    shoot(soldiers()[0]);
    shoot(soldiers()[1]);
    run(3);
    EXPECT_EQ(count("wave"), 1) << "one soldier still stands";
    shoot(soldiers().back());
    run(1.5f);
    EXPECT_EQ(count("wave"), 1) << "the dead keep their tag for two seconds";
    run(1);
    EXPECT_EQ(count("wave"), 2);
}

TEST_F(SoldierWaves, TheLastWaveBringsEveryHelicopterStillDue) {
    build({.waves = 1, .helis = 2});
    step_frames(10);
    std::vector<const Event*> helis;
    for (const Event& e : events)
        if (e.name == "spawn" && std::get<std::string>(e.fields.at("kind")) == "helicopter") helis.push_back(&e);
    ASSERT_EQ(helis.size(), 2u);
    EXPECT_EQ(helis[0]->game_time, helis[1]->game_time) << "the wave's own and the one still due, in one frame";
    EXPECT_EQ(world.find_all_with_tag("vehicle").size(), 2u);
    EXPECT_TRUE(GameManager::waves_completed);
}

// Waves sent and every soldier down: the level is won, whether or not it had waves at all.
class SoldierLevelGoals : public SoldierWaves, public ::testing::WithParamInterface<int> {};

TEST_P(SoldierLevelGoals, ALevelIsWonOnceItsWavesAreOutAndItsGoalsMet) {
    const int waves = GetParam();
    build({.waves = waves, .idle_to_kill = 3 * waves});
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
    auto distinct = [](std::vector<int> v) {
        std::erase(v, -1);
        std::sort(v.begin(), v.end());
        return std::adjacent_find(v.begin(), v.end()) == v.end();
    };
    const std::vector<int> first = held();
    EXPECT_EQ(std::count(first.begin(), first.end(), -1), 1) << "four spots, five soldiers";
    EXPECT_TRUE(log.contains("no free wandering position for /soldier(Clone)"));
    for (int round = 0; round < 50; ++round) {
        for (enemy_movement1* m : squad) wander->get_random_position(m->game_object(), m->recieve_pos_wand);
        ASSERT_TRUE(distinct(held()));
    }
    // A fallen soldier's spot goes back to the pool.
    const int freed = squad[0]->recieve_pos_wand;
    world.destroy(squad[0]->game_object());
    step_frames(1);
    EXPECT_FALSE(wander->is_held(freed));
}

TEST_F(SoldierWaves, ASoldierAlternatesItsTwoLookArounds) {
    build({.waves = 0});
    GameObject& soldier = world.instantiate(*templates().load("templates/soldiers/soldier"), {0, 0, 30}, identity_rotation);
    soldier.get_component<enemy_movement1>()->looks_before_spotting = 100;
    auto* anim = soldier.get_component<Animator>();
    std::vector<std::string> looks;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        step_frames(1);
        const std::string& state = anim->current_state();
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
    GameObject& near = world.instantiate(tpl, {6, 0, 30}, identity_rotation);
    GameObject& far = world.instantiate(tpl, {0, 0, 75}, identity_rotation);
    step_frames(2);
    shoot(&fallen);
    step_frames(1);
    EXPECT_TRUE(near.get_component<enemy_movement1>()->firing_mode_activated);
    EXPECT_FALSE(far.get_component<enemy_movement1>()->firing_mode_activated) << "out of earshot";
    run(20);
    EXPECT_GT(count("soldier_fire"), 3) << "bursts from behind the sandbags";
    EXPECT_GT(health->overall_damage, 0);
}

}  // namespace
}  // namespace fh::hunt_test
