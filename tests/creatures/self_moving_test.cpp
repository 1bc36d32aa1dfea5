// The self-moving creature charging the post as scene data sets it, and its animation cues.
#include "creatures/animal_movement.h"
#include "creatures/flame_handler.h"
#include "creatures/hunt_scene.h"
#include "engine/anim/animator.h"
#include "engine/scene/template_cache.h"
#include "weapon/mouse_look.h"

namespace fh::hunt_test {
namespace {

class SelfMoving : public HuntScene {
protected:
    // A fire walker `at` units in front of the post, charging it, while the player looks
    // `facing` degrees to the right.
    AnimalMovement& place(float at, float facing = 0) {
        world.begin_batch();
        build_stage();
        look = &player->add_component<MouseLook>();
        player->transform().set_rotation(euler(0, facing, 0));
        world.end_batch();
        GameObject& walker = world.instantiate(*world.system<TemplateCache>().load("templates/creatures/fire_walker"),
                                               {0, 0, at}, identity_rotation);
        step_frames(2);
        return *walker.get_component<AnimalMovement>();
    }
    MouseLook* look = nullptr;
};

// The player faces away, to the right; the charge comes from straight ahead.
TEST_F(SelfMoving, AChargeDrawsTheEyeFromAfarThenAttacksInSlowMotionAt38AndTheFireKills) {
    AnimalMovement& walker = place(100, 90);
    EXPECT_TRUE(look->CanCallItToCenetr) << "within 150 of the post the charge holds the look";
    ASSERT_TRUE(run_until([&] { return !look->CanCallItToCenetr; }, 3)) << "and lets it go";
    const vec3 to_walker = walker.transform().position() + vec3(0, 1, 0) - player->transform().position();
    EXPECT_LT(angle(player->transform().forward(), to_walker), 1.f) << "once the view is on it";
    EXPECT_FALSE(AnimalMovement::Called);
    ASSERT_TRUE(run_until([&] { return AnimalMovement::Called.value(); }, 30));
    EXPECT_LT(distance(walker.transform().position(), walker.current_target), 38.f);
    EXPECT_FLOAT_EQ(world.time().scale, 0.3f);
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(walker.anim->current_state(), "attack");
    run(4);
    ASSERT_EQ(count("player_hit"), 1);
    EXPECT_EQ(std::get<double>(last("player_hit")->fields.at("damage")), 1000.0);
}

// Whatever holds the player's look lets it go when the creature dies: while it draws the eye,
// and in the slow motion of its attack.
TEST_F(SelfMoving, ACreatureShotWhileItHoldsTheLookGivesItBack) {
    AnimalMovement& drawing = place(100, 90);
    ASSERT_TRUE(look->CanCallItToCenetr);
    drawing.game_object().send_message("damage_is", 100.f);
    step_frames(2);
    EXPECT_FALSE(look->CanCallItToCenetr) << "shot while it drew the eye";
    EXPECT_TRUE(look->enabled());
}

TEST_F(SelfMoving, ACreatureShotInTheSlowMotionOfItsAttackGivesTheLookBackAndDealsNothing) {
    AnimalMovement& attacking = place(45);
    ASSERT_TRUE(run_until([&] { return AnimalMovement::Called.value(); }, 5));
    ASSERT_FALSE(look->enabled());
    attacking.game_object().send_message("damage_is", 100.f);
    run(2);
    EXPECT_FLOAT_EQ(world.time().scale, 1.f);
    EXPECT_TRUE(look->enabled()) << "shot in the slow motion";
    EXPECT_FALSE(look->CanCallItToCenetr);
    run(3);
    EXPECT_EQ(count("player_hit"), 0);
}

TEST_F(SelfMoving, WithoutTheTutorialSeenTheChargeStopsAndShowsTheHint) {
    prefs().delete_key("FirstLevelTut");
    AnimalMovement& walker = place(45);
    GameObject& hint = world.create_object("FirstLevelTut");
    gui->FirstLevelTut = hint.ref();
    hint.set_active(false);
    ASSERT_TRUE(run_until([&] { return walker.isFirstLevelTutStarted; }, 10));
    EXPECT_FALSE(walker.is_moving);
    EXPECT_TRUE(hint.active_self());
    EXPECT_EQ(walker.anim->current_state(), "walk") << "the animator is left as it was";
    EXPECT_FALSE(AnimalMovement::Called);
}

TEST_F(SelfMoving, TheFlameCueLightsTheFlameAndTheEndCueLeavesItBurning) {
    AnimalMovement& walker = place(300);
    auto* cues = walker.game_object().get_component<FLAMEHANDLER>();
    GameObject* flame = cues->FLAME.get();
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->active_self());
    cues->ONFLAME();
    cues->OFFFLAME();
    EXPECT_TRUE(flame->active_self());
}

}  // namespace
}  // namespace fh::hunt_test
