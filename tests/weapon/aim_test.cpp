/*
 * Steps a small world frame by frame and checks how the view turns. The look tests push touches
 * through the input system and read back MouseLook's targets, rotationXtemp and rotationYtemp, and
 * the player's yaw. The aim tests write recoil and drift flags straight into FPSController and
 * read the result after a number of frames. The look fixture clears process-wide state before and
 * after each test, and layout() is called before the first step so that the start turn can use its
 * limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_fixture.h"
#include "level/array_start_pos.h"
#include "level/in_game_gui.h"
#include "weapon/fps_controller.h"
#include "weapon/mouse_look.h"

namespace fh {
namespace {

constexpr float physics_step = 0.02f;

// A player with MouseLook under a main camera, on the test canvas. Frames are one physics
// step long, so every frame's touches reach exactly one look step.
struct LookTest : test::UiFixture {
    GameObject& camera_obj = world.create_object("Main Camera");
    Camera& camera = camera_obj.add_component<Camera>();
    GameObject& player = world.create_object("player");
    MouseLook& look = player.add_component<MouseLook>();

    LookTest() {
        reset_process_statics();
        camera_obj.set_tag("MainCamera");
        camera.field_of_view = 45;
        player.set_tag("Player");
    }
    ~LookTest() override { reset_process_statics(); }

    // Packs three values into one vector: x is the upper yaw limit, y the lower one, and z the yaw
    // at which the start turn ends.
    void layout(vec3 limits) {
        GameObject& env = world.create_object("level");
        env.set_tag("env");
        env.set_active(false);  // woken once its data is in, as a loaded layout is
        auto& l = env.add_component<array_start_pos>();
        l.MyLevelWave.emplace_back();
        l.rot_x_limits = limits;
        env.set_active(true);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(physics_step);
    }
    // One finger dragged by `d` pixels in a single frame.
    void drag(int finger, vec2 from, vec2 d) {
        // The finger goes down and moves in separate frames, so the move is measured from a known
        // point. It stays down afterwards: callers lift it, keep moving it or take another finger
        // number.
        input.touch_down(finger, from);
        step();
        input.touch_move(finger, from + d);
        step();
    }
    float yaw() const { return player.transform().euler_angles().y; }
};

TEST_F(LookTest, StartTurnTakesTheLayoutLimitsAndTurnsAtMost300DegreesPerSecond) {
    layout({80, -80, 30});
    float last_target = 0;
    while (!look.is_flag_ignore_limit) {
        step();
        // At 300 degrees per second a 0.02 s step may add 6 degrees, so the 30 degree turn needs
        // about five steps.
        EXPECT_LE(look.rotationXtemp - last_target, 300 * physics_step + 1e-4f);
        last_target = look.rotationXtemp;
        ASSERT_LT(world.time().now, 1.0) << "the start turn never finished";
    }
    EXPECT_FLOAT_EQ(look.rotationXtemp, 30);
    EXPECT_NEAR(world.time().now, 30.0 / 300, 2 * physics_step);
    EXPECT_GT(yaw(), 0);
    EXPECT_LE(yaw(), 30);
    EXPECT_FLOAT_EQ(look.x_max_limit, 80);
    EXPECT_FLOAT_EQ(look.x_min_limit, -80);
    EXPECT_FLOAT_EQ(look.maximumX, 80);
    EXPECT_FLOAT_EQ(look.minimumX, -80);
}

TEST_F(LookTest, DragTurnsByFieldOfViewOver850DegreesPerPixel) {
    step(2);  // start, then the first look step
    ASSERT_TRUE(look.is_flag_ignore_limit) << "start yaw 0 is reached at once";
    drag(0, {300, 300}, {100, 0});
    EXPECT_NEAR(look.rotationXtemp, 100 * 45 / 850.f, 0.01f) << "about 5.3 degrees";
    EXPECT_NEAR(look.rotationX, look.rotationXtemp / 3, 0.01f) << "a third of the way per step";

    camera.field_of_view = 5;
    const float before = look.rotationXtemp;
    // Finger 0 still rests at x = 400 from the drag, so this is another 100 pixels: 100 * 5 / 850
    // is about 0.59 degrees.
    input.touch_move(0, {500, 300});
    step();
    EXPECT_NEAR(look.rotationXtemp - before, 100 * 5 / 850.f, 0.01f) << "finer through the scope";
}

TEST_F(LookTest, TargetsStayWithinTheLimits) {
    layout({80, -80, 0});
    step(2);
    // At 45 degrees of view, 5000 pixels ask for about 265 degrees, far past the limit. The
    // horizontal pair comes first and ends at the lower limit, which the vertical pair has to
    // leave alone for the final checks.
    for (const vec2 d : {vec2(5000, 0), vec2(-10000, 0), vec2(0, 5000), vec2(0, -10000)}) {
        drag(0, {300, 300}, d);
        input.touch_up(0, vec2(300, 300) + d);
        step();
        EXPECT_GE(look.rotationXtemp, -80);
        EXPECT_LE(look.rotationXtemp, 80);
        EXPECT_GE(look.rotationYtemp, -60);
        EXPECT_LE(look.rotationYtemp, 60);
    }
    EXPECT_FLOAT_EQ(look.rotationXtemp, -80);
    EXPECT_FLOAT_EQ(look.rotationYtemp, -60);
}

TEST_F(LookTest, OneFingerOnTheZoomSliderDoesNotTurnTheViewASecondFingerDoes) {
    GameObject& slider = widget<Slider>("zoom_slider", {20, 100, 60, 400});
    look.slider_obj = &slider;
    step(2);
    drag(0, {50, 200}, {0, 100});
    // Confirms that the slider took the touch, so the zero turn below is not just a lost drag.
    ASSERT_EQ(events().current_selected_game_object(), &slider);
    EXPECT_FLOAT_EQ(look.rotationYtemp, 0);
    EXPECT_FLOAT_EQ(look.rotationXtemp, 0);

    drag(1, {600, 300}, {100, 0});
    EXPECT_GT(look.rotationXtemp, 5);
}

TEST_F(LookTest, FrozenLookAndAHudOutOfPlayIgnoreDrags) {
    GameObject& hud_obj = world.create_object("HUD");
    hud_obj.set_tag("ingamegui");
    InGameGUI& hud = hud_obj.add_component<InGameGUI>();
    step(2);
    hud.Mode = 1;
    drag(0, {300, 300}, {100, 0});
    EXPECT_FLOAT_EQ(look.rotationXtemp, 0) << "paused";

    hud.Mode = 0;
    look.CanCallItToCenetr = true;
    drag(1, {300, 300}, {100, 0});
    EXPECT_FLOAT_EQ(look.rotationXtemp, 0) << "frozen by a creature";

    look.CanCallItToCenetr = false;
    drag(2, {300, 300}, {100, 0});
    EXPECT_GT(look.rotationXtemp, 5);
}

// ---- the aim controller ----------------------------------------------------------------------

struct AimTest : ::testing::Test {
    World world;
    GameObject& holder = world.create_object("aim");
    FPSController& aim = holder.add_component<FPSController>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1 / 60.f);
    }
};

TEST_F(AimTest, RecoilKickTipsTheViewUpAndHalvesInAboutFourteenFrames) {
    frames(1);
    aim.stunY = 10;  // what a shot with KickPower 10 writes
    frames(1);
    // The arcsine of the forward vector's y gives the pitch in degrees. It has to match stunY as
    // it stands after the frame, not the 10 written before it.
    EXPECT_NEAR(std::asin(holder.transform().forward().y) * 180 / 3.14159265f, aim.stunY, 1e-3f);
    EXPECT_GT(holder.transform().forward().y, 0) << "up, not down";
    frames(13);
    EXPECT_NEAR(aim.stunY, 5, 0.2f);
}

TEST_F(AimTest, DriftRunsOnlyWithTheScopeUp) {
    aim.Noise = true;
    frames(30);
    EXPECT_NE(aim.noisedeltaX, 0);
    aim.Noise = false;
    frames(1);
    EXPECT_EQ(aim.noisedeltaX, 0);
    EXPECT_EQ(aim.noisedeltaY, 0);
}

TEST(AimClamp, ClampAngleWrapsOnceThenClamps) {
    // -370 gains 360 and lands on -10; 400 loses 360 and gives 40; 90 needs no wrap and is cut to
    // 60.
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(-370, -60, 60), -10);
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(400, -360, 360), 40);
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(90, -60, 60), 60);
}

}  // namespace
}  // namespace fh
