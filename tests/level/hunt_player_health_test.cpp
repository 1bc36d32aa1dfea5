/*
 * Checks how player_damage_controller adds up damage, from hits and armour to the recovery window,
 * the red overlay, the medic kit and death. Damage counts upwards and kills at 100, and the HUD
 * shows 100 minus it, so armour is simply a negative start. The recovery time and the armour are
 * taken up when the controller starts, which is why level_no and the prefs are set before
 * start_player or before the first frame of a new controller.
 */
#include "creatures/hunt_scene.h"
#include "engine/ui/image.h"

namespace fh::hunt_test {
namespace {

class PlayerHealth : public HuntScene {
protected:
    // The overlay is attached inside the batch so that the controller has it when it starts; the
    // extra frame completes the start before a test deals damage.
    void start_player(int level = 1) {
        GameManager::level_no = level;
        world.begin_batch();
        build_stage();
        overlay = &hud->add_component<Image>();
        overlay->color = Color(0.8f, 0, 0, 1);
        health->damage_shower_texture = overlay;
        world.end_batch();
        step_frames(1);
    }
    Image* overlay = nullptr;
};

TEST_F(PlayerHealth, SmallHitsLandOncePerRecoveryWindowAndBigHitsAlways) {
    struct Case {
        const char* name;
        float first, gap, second;
        float expected;
    };
    // Level 1 recovers in 1.15 s.
    const Case cases[] = {
        {"two small hits inside the window", 10, 1.0f, 10, 10},
        {"two small hits after the window", 10, 1.2f, 10, 20},
        {"a big hit inside the window", 10, 0.1f, 12, 22},
        {"a deadly hit inside the window", 10, 0.1f, 1000, 1010},
    };
    start_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each case starts at zero damage with no window open from the case
        // before.
        auto& h = world.create_object("player").add_component<player_damage_controller>();
        step_frames(1);
        EXPECT_FLOAT_EQ(h.healed_time, 1.15f);
        h.make_damage(c.first);
        run(c.gap);
        h.make_damage(c.second);
        EXPECT_FLOAT_EQ(h.overall_damage, c.expected);
    }
}

TEST_F(PlayerHealth, DeathAtOneHundredIsReportedOnce) {
    start_player();
    health->make_damage(95);
    // 95 + 12 = 107 crosses the limit of 100. The hit lands although the window of the first is
    // still open, because 12 counts as a big hit.
    health->make_damage(12);
    health->make_damage(1000);
    step_frames(1);
    EXPECT_TRUE(health->is_player_dead);
    EXPECT_EQ(probe->deaths, 1);
    EXPECT_FLOAT_EQ(health->overall_damage, 107) << "hits after death are ignored";
    EXPECT_EQ(probe->health_reports.back(), 107);
    EXPECT_TRUE(manager->is_game_ended()) << "the level manager starts the end";
}

TEST_F(PlayerHealth, ArmourStartsTheDamageBelowZeroAndIsUsedUp) {
    prefs().set_int("armour_selected", 1);
    prefs().set_int("shield_1", 2);
    start_player();
    // Armour 1 starts the damage at -120 and armour 2, further down, at -140.
    EXPECT_FLOAT_EQ(health->overall_damage, -120);
    ASSERT_FALSE(probe->health_reports.empty());
    EXPECT_EQ(probe->health_reports.back(), -120) << "the HUD shows 100 - (-120) = 220";
    EXPECT_EQ(prefs().get_int("shield_1"), 1);
    // Back to -1, no armour chosen, so the next level does not use up another piece unasked.
    EXPECT_EQ(prefs().get_int("armour_selected"), -1);
}

TEST_F(PlayerHealth, ArmourCountNeverGoesBelowZero) {
    prefs().set_int("armour_selected", 2);
    start_player();
    EXPECT_FLOAT_EQ(health->overall_damage, -140);
    // The default of -5 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().get_int("shield_2", -5), 0);
}

TEST_F(PlayerHealth, RecoveryWindowShrinksWithTheLevel) {
    // The values follow 1.2 - 0.05 * level with a floor of 0.3: level 10 gives 0.7, level 18
    // reaches the floor and level 40 stays on it.
    const std::pair<int, float> cases[] = {{1, 1.15f}, {10, 0.7f}, {18, 0.3f}, {40, 0.3f}, {0, 1.2f}};
    for (auto [level, window] : cases) {
        GameManager::level_no = level;
        player_damage_controller& h = world.create_object("p").add_component<player_damage_controller>();
        step_frames(1);
        EXPECT_FLOAT_EQ(h.healed_time, window) << "level " << level;
    }
}

TEST_F(PlayerHealth, OverlayShowsOnAHitAndFadesUntilTheWindowEnds) {
    start_player();
    EXPECT_FALSE(overlay->enabled());
    health->make_damage(10);
    EXPECT_TRUE(overlay->enabled());
    step_frames(10);
    EXPECT_LT(overlay->color.a, 0.7f);
    // Together with the ten frames this passes the 1.15 seconds of level 1. The overlay is then
    // hidden and gets its full alpha back, ready for the next hit.
    run(1.2f);
    EXPECT_FALSE(overlay->enabled());
    EXPECT_EQ(overlay->color, Color(0.8f, 0, 0, 1));
}

TEST_F(PlayerHealth, MedicKitClearsTheDamage) {
    start_player();
    health->make_damage(80);
    player->send_message("use_medic_kit");
    EXPECT_FLOAT_EQ(health->overall_damage, 0);
    EXPECT_EQ(probe->health_reports.back(), 0);
}

TEST_F(PlayerHealth, ScriptedDeathLeavesTheFallingBodyAtThePostAndKills) {
    start_player();
    GameObject& env = world.create_object("layout");
    env.set_tag("env");
    // The controller reaches the post through the array_start_pos on the object tagged "env", not
    // by the post's name.
    GameObject& post = world.create_object("post");
    post.transform().set_position({3, 1.6f, -2});
    env.add_component<array_start_pos>().player_start_pos = &post;
    health->ragdol_player = std::make_shared<const ObjectTemplate>(
        "templates/player_body", json{{"name", "player_body"}});

    player->send_message("kill_the_player");
    // The body appears first and death is reported later: at 0.3 seconds the player still lives,
    // at 1.5 seconds he is dead.
    run(0.3f);
    GameObject* body = world.find("player_body(Clone)");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), vec3(3, 1.6f, -2));
    EXPECT_FALSE(health->is_player_dead);
    run(1.2f);
    EXPECT_TRUE(health->is_player_dead);
    EXPECT_EQ(probe->deaths, 1);
}

}  // namespace
}  // namespace fh::hunt_test
