/*
 * Checks what a hit does to a creature and to the level's counters. Hits arrive as damage_is or
 * die_with_air_strike messages, and the outcome depends on whether the creature is idle or chasing
 * and on how many hits its type still takes. A death updates the static kill counters, removes the
 * creature from the builder's list and either schedules the next chaser or sends the rest fleeing.
 * Timed effects are bracketed by running frames to just before and just after the expected moment.
 */
#include "creatures/hunt_scene.h"

namespace fh::hunt_test {
namespace {

using CreatureDamage = HuntScene;

TEST_F(CreatureDamage, IdleCreatureDiesAtTheFirstHitWhateverItsType) {
    LevelSetup setup;
    // Play is never started, so the creature is idle and its death counts against this quota, 1 to
    // 0, while the chaser count stays at 1.
    setup.running_to_kill = 1;
    build_level(setup);
    GameObject* bird = birds().front();
    // As a chaser this type would take three hits; set here to show that an idle creature ignores
    // it.
    bird->get_component<enemy_properties>()->MyType = DragonType::TripleShotEnemy;
    bird->send_message("damage_is", 50.f);
    EXPECT_TRUE(damage(bird).is_dead);
    EXPECT_EQ(array_start_pos::EnmeisToKilledIdle, 0);
    EXPECT_EQ(array_start_pos::EnemiesToKillInThisLevel, 1);
    EXPECT_EQ(GameManager::soldier_killed, 1);
    EXPECT_TRUE(birds().empty()) << "the dead leave the builder's list";
    ASSERT_NE(last("death"), nullptr);
    EXPECT_TRUE(std::get<bool>(last("death")->fields.at("idle")));
}

TEST_F(CreatureDamage, DoubleShotChaserTakesTwoHitsAndPausesAfterTheFirst) {
    LevelSetup setup;
    setup.hit_points = {2};
    build_level(setup);
    GameObject* bird = start_and_wait_for_chaser();
    ASSERT_NE(bird, nullptr);
    auto& move = movement(bird);
    auto& props = *bird->get_component<enemy_properties>();
    EXPECT_EQ(props.MyType, DragonType::DoubleShotEnemy);
    ASSERT_EQ(move.MyGlowsToActive.size(), 2u);
    // Fetched before the hit, because the hit shortens MyGlowsToActive to one entry and the index
    // 1 would no longer exist.
    GameObject* second_marker = move.MyGlowsToActive[1].get();

    bird->send_message("damage_is", 10000.f);
    EXPECT_FALSE(damage(bird).is_dead) << "any amount is one hit";
    EXPECT_EQ(damage(bird).health_value, 50);
    EXPECT_EQ(props.MyType, DragonType::SingleShotEnmey);
    EXPECT_FALSE(move.is_moving);
    EXPECT_TRUE(move.isGetHit);
    ASSERT_EQ(move.MyGlowsToActive.size(), 1u);

    // 2.4 s and then 0.2 s more bracket the 2.5 s pause: still held at 2.4, moving again at 2.6.
    run(2.4f);
    EXPECT_TRUE(move.isGetHit) << "its checks pause for 2.5 s";
    EXPECT_FALSE(bird_movement_1::Called) << "it cannot start an attack meanwhile";
    run(0.2f);
    EXPECT_FALSE(move.isGetHit);
    EXPECT_TRUE(move.is_moving);
    EXPECT_TRUE(second_marker->active_self()) << "the marker to hit next is lit";

    bird->send_message("damage_is", 50.f);
    EXPECT_TRUE(damage(bird).is_dead);
    EXPECT_EQ(count("hit"), 2);
}

TEST_F(CreatureDamage, TwoHitsInOneFrameKillOnce) {
    build_level({});
    GameObject* bird = start_and_wait_for_chaser();
    ASSERT_NE(bird, nullptr);
    bird->send_message("damage_is", 150.f);
    // No frame runs between the two messages, so the second reaches a creature that is dead but
    // not yet destroyed. It must add neither a hit nor a kill, or the chaser count would drop
    // below 0.
    bird->send_message("damage_is", 150.f);
    EXPECT_EQ(count("death"), 1);
    EXPECT_EQ(count("hit"), 1);
    EXPECT_EQ(GameManager::soldier_killed, 1);
    EXPECT_EQ(array_start_pos::EnemiesToKillInThisLevel, 0);
}

TEST_F(CreatureDamage, LastChasersDeathSendsEveryCreatureFleeing) {
    LevelSetup setup;
    // Three creatures but only the one default chaser entry, so the first chaser's death leaves
    // none to send.
    setup.elements = {0, 0, 0};
    build_level(setup);
    GameObject* bird = start_and_wait_for_chaser();
    ASSERT_NE(bird, nullptr);
    // Created just before the hit, so it records only what the death itself logs.
    LogCapture log;
    bird->send_message("damage_is", 50.f);
    const std::vector<GameObject*> left = birds();
    ASSERT_EQ(left.size(), 2u);
    for (GameObject* b : left) {
        const auto& m = movement(b);
        EXPECT_TRUE(m.MakeGoBack);
        // The template sets the speeds to 1 and 2, so a fleeing creature must move at 7 to 14.
        EXPECT_GE(m.MySpeed, 7 * m.MyMinSpeed);
        EXPECT_LE(m.MySpeed, 7 * m.MyMaxSpeed);
        EXPECT_NE(m.current_pt, 0) << "never the container itself";
    }
    EXPECT_FALSE(log.contains("AfterTimer   _  01 ")) << "no next chaser is called";
    EXPECT_EQ(manager->counertAddition, 0);
}

TEST_F(CreatureDamage, ChaserDeathWithChasersLeftSendsTheNextFiveSecondsLater) {
    LevelSetup setup;
    setup.elements = {0, 0};
    setup.hit_points = {1, 1};
    build_level(setup);
    GameObject* bird = start_and_wait_for_chaser();
    ASSERT_NE(bird, nullptr);
    bird->send_message("damage_is", 50.f);
    EXPECT_EQ(array_start_pos::EnemiesToKillInThisLevel, 1);
    // The two runs end 4.9 s and 5.1 s after the death, on either side of the five-second delay.
    run(4.9f);
    EXPECT_EQ(count("chase_start"), 1);
    run(0.2f);
    EXPECT_EQ(count("chase_start"), 2);
}

TEST_F(CreatureDamage, DeadRootDropsItsTagAfterTwoSecondsAndGoesAfterFive) {
    build_level({});
    starter->start_the_game();
    GameObject* bird = birds().front();
    // The raw pointer dangles once the object is destroyed; the reference turns false instead,
    // which the last check relies on.
    const ObjectRef ref = bird->ref();
    auto& hurt = damage(bird);
    // A bare template with just a name is enough, since the test looks for the instance as
    // "boom(Clone)".
    hurt.explosion_prefeb = std::make_shared<const ObjectTemplate>("templates/boom", json{{"name", "boom"}});
    bird->send_message("damage_is", 50.f);
    const int kills = GameManager::soldier_killed;

    // Times since death add up over the runs: the air strike at 1.0 s, the old tag at 1.9 s, the
    // new one at 2.1 s, the object present at 5.1 s and gone by 5.3 s.
    run(1.0f);
    bird->send_message("die_with_air_strike");
    EXPECT_NE(world.find("boom(Clone)"), nullptr) << "the explosion shows even on the dead";
    EXPECT_EQ(GameManager::soldier_killed, kills);
    EXPECT_EQ(count("death"), 1);
    run(0.9f);
    EXPECT_TRUE(bird->compare_tag("enemy_soldier"));
    run(0.2f);
    EXPECT_TRUE(bird->compare_tag("dead_soldier"));
    run(3.0f);
    EXPECT_TRUE(ref) << "still there 5.1 s after death";
    run(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(CreatureDamage, AirStrikeTakesOneHitOffAChaser) {
    LevelSetup setup;
    setup.hit_points = {3};
    build_level(setup);
    GameObject* bird = start_and_wait_for_chaser();
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->get_component<enemy_properties>()->MyType, DragonType::TripleShotEnemy);
    // Steps the type down from three hits to two, as a single bullet hit would, instead of killing
    // outright.
    bird->send_message("die_with_air_strike");
    EXPECT_EQ(bird->get_component<enemy_properties>()->MyType, DragonType::DoubleShotEnemy);
    EXPECT_FALSE(damage(bird).is_dead);
}

}  // namespace
}  // namespace fh::hunt_test
