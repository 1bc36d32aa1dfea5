/*
 * Checks how a sent creature lights its markers, runs at the player's post, attacks in slow motion
 * and strikes, and what killing it at each stage changes. Tests build a small level, wait for a
 * chaser or for its attack, then send damage by name and step frames. The process-wide latch
 * bird_movement_1::Called marks an attack under way and holds the other creatures back. Waits are
 * in real seconds while the attack runs on game time, so at scale 0.2 one real second moves the
 * attack on by 0.2 s.
 */
#include "creatures/hunt_scene.h"

namespace fh::hunt_test {
namespace {

class CreatureChase : public HuntScene {
protected:
    // Starts play and waits for the sent creature to start its attack.
    GameObject* wait_for_attack() {
        // Null comes back if no chaser is sent within 5 s or no attack starts within 10 s more, so
        // callers must check it. The latch doesn't say who attacks; the creature returned is the
        // chaser found first.
        GameObject* bird = start_and_wait_for_chaser();
        if (!bird) return nullptr;
        run_until([] { return bird_movement_1::Called.value(); }, 10);
        return bird_movement_1::Called ? bird : nullptr;
    }
    // Two one-hit creatures, one of them attacking: the attacker and the other.
    std::pair<GameObject*, GameObject*> two_creatures_one_attacking() {
        LevelSetup setup;
        setup.elements = {0, 0};
        setup.hit_points = {1, 1};
        build_level(setup);
        GameObject* attacker = wait_for_attack();
        if (!attacker) return {nullptr, nullptr};
        // Which of the two is sent isn't fixed, so the other is found by comparing, not by its
        // place in the list.
        return {attacker, birds()[0] == attacker ? birds()[1] : birds()[0]};
    }
};

TEST_F(CreatureChase, HitPointsOfTheWaveEntryChooseTheMarkersLit) {
    struct Case {
        int hit_points;
        DragonType type;
        std::size_t lit;
    };
    const Case cases[] = {{1, DragonType::SingleShotEnmey, 1},
                          {2, DragonType::DoubleShotEnemy, 2},
                          {3, DragonType::TripleShotEnemy, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit_points);
        World& w = world;
        // All cases share the fixture's world, so the last level is torn down first. The loop
        // walks a copy of the roots because destroying an object changes the list being walked.
        for (GameObject* o : std::vector<GameObject*>(w.roots())) w.destroy_now(*o);
        reset_process_statics();
        LevelSetup setup;
        setup.hit_points = {c.hit_points};
        build_level(setup);
        GameObject* bird = start_and_wait_for_chaser();
        ASSERT_NE(bird, nullptr);
        auto& m = movement(bird);
        EXPECT_EQ(bird->get_component<enemy_properties>()->MyType, c.type);
        ASSERT_EQ(m.MyGlowsToActive.size(), c.lit);
        int shown = 0;
        // Counts lit objects, not entries: a marker chosen twice would make the list long enough
        // but light one too few.
        for (const ObjectRef& g : m.MyGlows) shown += g->active_self();
        EXPECT_EQ(shown, static_cast<int>(c.lit)) << "distinct markers";
        if (c.lit == 1) continue;
        // Taken before frames run, because the check after the wait is about the marker that stood
        // first when the creature was sent.
        GameObject* first = m.MyGlowsToActive.front().get();
        const double sent = world.time().now;
        auto lit = [&] {
            int n = 0;
            for (const ObjectRef& g : m.MyGlows) n += g->active_self();
            return n;
        };
        // The attack's slow motion may stretch the 3 s of game time.
        ASSERT_TRUE(run_until([&] { return lit() == 1; }, 20));
        EXPECT_GE(world.time().now - sent, 2.99) << "all stay lit for 3 s";
        EXPECT_TRUE(first->active_self()) << "then only the marker to hit first";
    }
}

TEST_F(CreatureChase, ChaserKilledInTheSlowMotionWindowDealsNothing) {
    build_level({});
    GameObject* bird = wait_for_attack();
    ASSERT_NE(bird, nullptr);
    EXPECT_FLOAT_EQ(world.time().scale, 0.2f);
    // The slow motion lasts 0.35 s of game time, which is 0.35 / 0.2 = 1.75 real seconds. The shot
    // lands after 1.0, inside the window, and the next second carries the run past its end.
    run(1.0f);  // 0.2 s of game time
    bird->send_message("damage_is", 50.f);
    run(1.0f);
    EXPECT_FLOAT_EQ(world.time().scale, 1);
    // Long enough for a strike to have landed, since an attack left alone hits between 2.1 and 2.3
    // s after the window.
    run(3);
    EXPECT_FLOAT_EQ(health->overall_damage, 0);
    EXPECT_FALSE(health->is_player_dead);
}

TEST_F(CreatureChase, AttackerShotInTheWindowLetsTheNextChaserRun) {
    const auto [attacker, other] = two_creatures_one_attacking();
    ASSERT_NE(attacker, nullptr);
    run(1.0f);
    attacker->send_message("damage_is", 50.f);
    run(1.0f);
    EXPECT_FALSE(bird_movement_1::Called) << "the attack came to nothing";
    // The next chaser leaves five seconds (real time) after the death.
    ASSERT_TRUE(run_until([&] { return count("chase_start") == 2; }, 8));
    auto& m = movement(other);
    EXPECT_TRUE(m.GoingToPick);
    EXPECT_TRUE(m.is_moving) << "it runs at the post";
    EXPECT_FALSE(m.MyGlowsToActive.empty()) << "with its marker lit";
}

TEST_F(CreatureChase, ChaserNotKilledInTimeKillsThePlayer) {
    build_level({});
    GameObject* bird = wait_for_attack();
    ASSERT_NE(bird, nullptr);
    const double started = world.time().now;
    run_until([&] { return world.time().scale == 1; }, 3);
    EXPECT_NEAR(world.time().now - started, 0.35, 0.02);
    // The two runs bracket the strike: the player is alive 2.1 s after the window closes and dead
    // by 2.3 s.
    run(2.1f);
    EXPECT_FALSE(health->is_player_dead);
    run(0.2f);
    EXPECT_TRUE(health->is_player_dead);
    EXPECT_FLOAT_EQ(health->overall_damage, 1000);
}

TEST_F(CreatureChase, ChaserKilledAfterTheWindowStillDealsItsDamage) {
    build_level({});
    GameObject* bird = wait_for_attack();
    ASSERT_NE(bird, nullptr);
    run_until([&] { return world.time().scale == 1; }, 3);
    // Sent once the scale is back at 1, so the death no longer calls off the strike; compare the
    // shot inside the window, which does.
    bird->send_message("damage_is", 50.f);
    run(2.3f);
    EXPECT_TRUE(health->is_player_dead);
}

TEST_F(CreatureChase, CalledLatchStopsEveryOtherCreature) {
    const auto [attacker, other] = two_creatures_one_attacking();
    ASSERT_NE(attacker, nullptr);
    auto& m = movement(other);
    const vec3 target_before = m.current_target;
    const int picks_before = m.current_pt;
    // Called by hand while the first creature attacks. The creature is marked as going, yet gets
    // neither a target nor leave to move, and no second chase_start is traced.
    m.GoToPickingPoint();
    EXPECT_TRUE(m.GoingToPick);
    EXPECT_FALSE(m.is_moving);
    EXPECT_EQ(m.current_target, target_before) << "no destination is given";
    EXPECT_EQ(count("chase_start"), 1);
    run(3);
    EXPECT_EQ(m.current_pt, picks_before);
}

TEST_F(CreatureChase, WanderingPicksAnotherWaypointNeverTheContainer) {
    build_level({});
    auto& m = movement(birds().front());
    ASSERT_EQ(m.way_points.size(), 5u);
    // The next point is drawn at random, so one draw proves little; fifty make a repeat or a pick
    // of the container at index 0 very likely to show.
    for (int i = 0; i < 50; ++i) {
        const int before = m.current_pt;
        m.SelectNextPoint();
        EXPECT_NE(m.current_pt, before);
        EXPECT_GE(m.current_pt, 1);
    }
}

TEST_F(CreatureChase, ShortWaypointListsNeverDrawForever) {
    build_level({});
    auto& m = movement(birds().front());
    GameObject* only = m.way_points[1].get();
    m.way_points.resize(2);
    // Two entries leave the container and one real point. The second call is the hard one: the
    // only candidate is already the current point, and a draw that insisted on a different one
    // would not end.
    m.SelectNextPoint();
    m.SelectNextPoint();
    EXPECT_EQ(m.current_pt, 1);
    EXPECT_EQ(m.current_target, only->transform().position());
    m.way_points.resize(1);
    m.SelectNextPoint();
    EXPECT_EQ(m.current_pt, 1) << "nothing to go to: it stays";
}

TEST_F(CreatureChase, FirstInstallationHoldsTheFirstChaserForTheTutorial) {
    // SetUp stores this key to keep the hold out of the other tests; it has to go before the level
    // is built.
    prefs().delete_key("FirstLevelTut");
    build_level({});
    GameObject& hint = world.create_object("FirstLevelTut");
    hint.set_active(false);
    // The stage has no such hint object, so the test makes one and hands it to the HUD script.
    gui->FirstLevelTut = &hint;
    GameObject* bird = start_and_wait_for_chaser();
    ASSERT_NE(bird, nullptr);
    auto& m = movement(bird);
    ASSERT_TRUE(run_until([&] { return m.isFirstLevelTutStarted; }, 10));
    EXPECT_LT(distance(bird->transform().position(), m.current_target), 15.f);
    EXPECT_TRUE(hint.active_self());
    run(3);
    EXPECT_FALSE(bird_movement_1::Called) << "no attack while the tutorial holds";
    bird->send_message("damage_is", 50.f);
    run(6);
    EXPECT_TRUE(prefs().has_key("FirstLevelTut")) << "the hold happens once per installation";
}

TEST_F(CreatureChase, FleeingCreatureAttacksNearItsGoingBackPoint) {
    LevelSetup setup;
    // Two creatures but a single chase entry: once the chaser is dead nobody is left to send, and
    // the survivor turns to flee.
    setup.elements = {0, 0};
    build_level(setup);
    GameObject* chaser_bird = start_and_wait_for_chaser();
    ASSERT_NE(chaser_bird, nullptr);
    chaser_bird->send_message("damage_is", 50.f);
    GameObject* fleeing = birds().front();
    ASSERT_TRUE(movement(fleeing).MakeGoBack);
    ASSERT_TRUE(run_until([] { return bird_movement_1::Called.value(); }, 15));
    EXPECT_LT(distance(fleeing->transform().position(), movement(fleeing).current_target), 8.f);
    EXPECT_FLOAT_EQ(world.time().scale, 0.2f);
}

}  // namespace
}  // namespace fh::hunt_test
