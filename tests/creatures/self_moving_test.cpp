// The self-moving creature charging the post as scene data sets it, and its animation cues.
#include "creatures/AnimalMovement.h"
#include "creatures/FLAMEHANDLER.h"
#include "creatures/hunt_scene.h"
#include "engine/anim/animator.h"
#include "engine/scene/template_cache.h"
#include "weapon/mouse_look.h"

namespace fh::hunt_test {
namespace {

class SelfMoving : public HuntScene {
protected:
    // A fire walker `at` units in front of the post, charging it.
    AnimalMovement& place(float at) {
        world.begin_batch();
        build_stage();
        look = &player->add_component<MouseLook>();
        world.end_batch();
        GameObject& walker = world.instantiate(*world.system<TemplateCache>().load("templates/creatures/fire_walker"),
                                               {0, 0, at}, identity_rotation);
        step_frames(2);
        return *walker.get_component<AnimalMovement>();
    }
    MouseLook* look = nullptr;
};

TEST_F(SelfMoving, AChargeFreezesTheLookFromAfarAndAttacksInSlowMotionAt38) {
    AnimalMovement& walker = place(100);
    EXPECT_TRUE(look->CanCallItToCenetr) << "within 150 of the post";
    EXPECT_FALSE(AnimalMovement::Called);
    ASSERT_TRUE(run_until([&] { return AnimalMovement::Called; }, 30));
    EXPECT_LT(distance(walker.transform().position(), walker.current_target), 38.f);
    EXPECT_FLOAT_EQ(world.time().scale, 0.3f);
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(walker.anim->current_state(), "attack");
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
