/*
 * Exercises the tutorial manager, the hint marker and the slow-motion switch in an empty World
 * built by hand, with no scene loaded. Each test creates its objects, drives them by message or
 * direct call, and then reads back the state. The fixtures reset the process-wide statics before
 * and after every test, because values such as GameManager::level_no outlive a World. Time moves
 * only through step(), so distances and frame counts can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "level/game_manager.h"
#include "level/hint_mover.h"
#include "level/time_scale_controller.h"
#include "level/tut_manager.h"

namespace fh {
namespace {

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override { reset_process_statics(); }
    void TearDown() override { reset_process_statics(); }
    void step() { world.step(1 / 60.f); }
    World world;
};

TEST_F(Tutorial, PlayStartRemembersTheMainCameraOnEveryLevel) {
    GameObject& cam = world.create_object("camera");
    cam.set_tag("MainCamera");
    cam.add_component<Camera>();
    for (int level : {1, 4}) {
        GameManager::level_no = level;
        GameObject& holder = world.create_object("tutorial");
        holder.set_tag("tut_manager");
        auto& tut = holder.add_component<tut_manager>();
        world.find_with_tag("tut_manager")->send_message("custom_start");
        EXPECT_EQ(tut.main_camera_obj.get(), &cam) << "level " << level;
        EXPECT_TRUE(holder.active_self());
        // The holder goes before the next pass, so that the search by tag finds the new manager
        // and not this one.
        world.destroy_now(holder);
    }
}

TEST_F(Tutorial, StopHelpSwitchesTheManagerOff) {
    GameObject& holder = world.create_object("tutorial");
    holder.set_tag("tut_manager");
    auto& tut = holder.add_component<tut_manager>();
    tut.should_show_help = true;
    tut.stop_help();
    EXPECT_FALSE(tut.should_show_help);
    EXPECT_FALSE(holder.active_self());
    // A holder that is switched off is no longer found by its tag, although the object still
    // exists.
    EXPECT_EQ(world.find_with_tag("tut_manager"), nullptr);
}

class HintMarker : public Tutorial {
protected:
    void SetUp() override {
        Tutorial::SetUp();
        target = &world.create_object("enemy");
        target->transform().set_position({0, 0, 10});
        marker = &world.create_object("marker");
        mover = &marker->add_component<hint_mover>();
        mover->speed = 6;
        // The marker learns its target through this message, so it must be sent after the
        // hint_mover has been added.
        marker->send_message("get_enemy_obj", target);
    }
    GameObject* target = nullptr;
    GameObject* marker = nullptr;
    hint_mover* mover = nullptr;
};

TEST_F(HintMarker, FliesToItsTargetSpinningAndGoesAwayOnArrival) {
    // The ref turns false when the object is destroyed, which the raw marker pointer cannot show.
    ObjectRef ref = marker;
    for (int i = 0; i < 30; ++i) step();
    // 30 steps of 1/60 s at speed 6 cover 3 of the 10 units. The whole way takes 100 steps, so the
    // 80 more allowed below are enough.
    EXPECT_NEAR(marker->transform().position().z, 3.f, 1e-3f);
    EXPECT_NEAR(marker->transform().euler_angles().x, 50.f, 0.05f);
    for (int i = 0; i < 80 && ref; ++i) step();
    EXPECT_FALSE(ref) << "destroyed once it reached the target";
    EXPECT_NE(world.find("enemy"), nullptr);
}

TEST_F(HintMarker, IsDestroyedTheFrameAfterItsTargetIs) {
    ObjectRef ref = marker;
    step();
    world.destroy(*target);
    step();
    // The marker outlives its target by one step, and the second step removes it.
    EXPECT_TRUE(ref);
    step();
    EXPECT_FALSE(ref);
}

TEST_F(Tutorial, SlowMotionSwitchSetsAndRestoresTheTimeScale) {
    std::vector<double> traced;
    world.system<Trace>().listen([&](std::string_view ev, std::initializer_list<TraceField> fields) {
        if (ev == "time_scale") traced.push_back(std::get<double>(*find_field(fields, "value")));
    });
    auto& slow = world.create_object("slow motion").add_component<TimeScaleController>();
    slow.slowTimeScale = 0.3f;
    slow.game_object().send_message("SlowDownTime");
    EXPECT_FLOAT_EQ(world.time().scale, 0.3f);
    slow.SpeedUpTime();
    EXPECT_FLOAT_EQ(world.time().scale, 1.f);
    ASSERT_EQ(traced.size(), 2u);
    // The traced value is a double made from the float 0.3f, so it is compared with a tolerance.
    EXPECT_NEAR(traced[0], 0.3, 1e-6);
}

}  // namespace
}  // namespace fh
