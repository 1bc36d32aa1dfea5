// A desk player's hands through real SDL events posted to a real window: the captured mouse
// turns the view by its counts, the pointer goes free on pause and focus loss, and the breath
// is held by Shift or a controller's shoulder button until it runs out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/services/desktop_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "level/player_damage_controller.h"
#include "weapon/fps_controller.h"
#include "weapon/gun.h"
#include "weapon/gun_handdle.h"
#include "weapon/mouse_look.h"
#include "window/play_in_window.h"

namespace fh {
namespace {

class DeskHands : public PlayInWindow {
protected:
    GameObject& player() { return *world().find_with_tag("Player"); }
    MouseLook& look() { return *player().get_component<MouseLook>(); }
    float yaw() {
        const float y = euler_angles(player().transform().rotation()).y;
        return y > 180 ? y - 360 : y;
    }
    // Plays until the start turn has brought the view round and the player's look is free.
    void until_look_is_free() {
        for (int i = 0; i < 300 && !look().is_flag_ignore_limit; ++i) frames(1);
        ASSERT_TRUE(look().is_flag_ignore_limit);
    }
    void raise_scope() {
        press(SDLK_z);
        ASSERT_TRUE(Gun::Zooming);
    }
    bool pointer_held() { return window->mouse_captured() && SDL_GetRelativeMouseMode() == SDL_TRUE; }
};

TEST_F(DeskHands, AMouseTurnOfSomeCountsTurnsTheViewByTheSensitivityAndThroughTheScopeByTheZoom) {
    until_look_is_free();
    ASSERT_TRUE(pointer_held()) << "in play the window holds the pointer";
    DesktopSettings& settings = world().system<DesktopSettings>();
    const float scope_fov = 25;  // the rifle's scope with the zoom slider at rest
    const float scope_scale = std::tan(glm::radians(scope_fov / 2)) / std::tan(glm::radians(Gun::unzoomed_fov / 2));
    struct Case {
        const char* what;
        float sensitivity;
        bool scope;
        float degrees;  // per count
    } cases[] = {
        {"look sensitivity 0.5", 0.5f, false, 0.05f},
        {"look sensitivity 0.75 turns twice as far", 0.75f, false, 0.1f},
        {"through the scope the turn shrinks with the zoom", 0.5f, true, 0.05f * scope_scale},
    };
    const int counts = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.scope) {
            raise_scope();
            ASSERT_FLOAT_EQ(Camera::main(world())->field_of_view, scope_fov);
        }
        settings.set(c.scope ? DesktopSetting::ScopeSensitivity : DesktopSetting::LookSensitivity, c.sensitivity);
        const float before = yaw(), pitch_before = look().rotationY;
        post_mouse_motion(counts, -counts / 2);  // right, and up: SDL's y grows downwards
        frames(1);
        EXPECT_NEAR(yaw() - before, counts * c.degrees, 1e-3) << "straight away, without smoothing";
        EXPECT_NEAR(look().rotationY - pitch_before, counts / 2 * c.degrees, 1e-3) << "moving the mouse up looks up";
        frames(5);
        EXPECT_NEAR(yaw() - before, counts * c.degrees, 1e-3) << "and nothing more afterwards";
    }

    // Smoothing, once turned on, lags the view behind the mouse and then arrives.
    settings.set(DesktopSetting::MouseSmoothing, 1);
    const float before = yaw();
    post_mouse_motion(-counts, 0);
    frames(1);
    EXPECT_GT(yaw() - before, -counts * 0.05f * scope_scale + 1e-2);
    frames(30);
    EXPECT_NEAR(yaw() - before, -counts * 0.05f * scope_scale, 1e-2);
}

TEST_F(DeskHands, ThePointerGoesFreeOnPauseAndFocusLossAndIsHeldAgainInPlay) {
    EXPECT_TRUE(pointer_held());
    press(SDLK_ESCAPE);
    ASSERT_EQ(hud->Mode, 1);
    EXPECT_FALSE(pointer_held()) << "paused: the pointer is free for the pause panel";
    press(SDLK_ESCAPE);
    ASSERT_EQ(hud->Mode, 0);
    EXPECT_TRUE(pointer_held()) << "resumed";

    // While held, the left button holds FIRE instead of touching the screen.
    Button* fire = world().find("/HUD/ingame_penel/fire_button")->get_component<Button>();
    post_mouse(SDL_MOUSEBUTTONDOWN, {0, 0});
    frames(1);
    EXPECT_TRUE(fire->pressed());
    post_mouse(SDL_MOUSEBUTTONUP, {0, 0});
    frames(1);
    EXPECT_FALSE(fire->pressed());

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    frames(1);
    EXPECT_FALSE(pointer_held()) << "another window took the focus";
    EXPECT_EQ(world().system<AudioSystem>().master_volume, 0.f) << "and the game went quiet";
    SDL_Event back = lost;
    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&back);
    frames(1);
    EXPECT_EQ(world().system<AudioSystem>().master_volume, 1.f);

    // A player who wants to hear it keeps the sound.
    world().system<DesktopSettings>().set(DesktopSetting::MuteInBackground, 0);
    SDL_PushEvent(&lost);
    frames(1);
    EXPECT_EQ(world().system<AudioSystem>().master_volume, 1.f);
}

// A held pointer cannot reach the HUD's other controls: the wheel works the zoom slider and the
// number keys the items.
TEST_F(DeskHands, TheWheelZoomsAndTheNumberKeysReachTheItemsTheHeldPointerCannot) {
    ASSERT_TRUE(pointer_held());
    const Slider& zoom = *world().find("/HUD/ingame_penel/zoom_slider")->get_component<Slider>();
    const float before = zoom.value();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    SDL_PushEvent(&wheel);
    frames(1);
    EXPECT_NEAR(zoom.value() - before, 0.2f, 1e-5);

    const int kits = hud->total_medic_packs;
    ASSERT_GT(kits, 0) << "a fresh profile has medic kits";
    player().get_component<player_damage_controller>()->overall_damage = 30;  // hurt, so a kit is used
    press(SDLK_1);
    EXPECT_EQ(hud->total_medic_packs, kits - 1) << "1 used a medic kit";
}

TEST_F(DeskHands, HoldingTheBreathStopsTheSwayForALimitedTime) {
    until_look_is_free();
    raise_scope();
    FPSController& aim = *player().get_component_in_children<FPSController>();
    GunHanddle& holder = *player().get_component<GunHanddle>();
    ASSERT_TRUE(world().find("/HUD/ingame_penel/breath_button")->active_in_hierarchy()) << "a button for fingers";
    // How far the aim wanders over a second.
    auto sway = [&] {
        float moved = 0;
        for (int i = 0; i < 60; ++i) {
            const float x = aim.rotationX, y = aim.rotationY;
            frames(1);
            moved += std::abs(aim.rotationX - x) + std::abs(aim.rotationY - y);
        }
        return moved;
    };
    frames(30);
    const float breathing = sway();
    ASSERT_GT(breathing, 0.f);

    // A controller's left shoulder button holds it.
    post_pad_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    frames(40);  // the drift dies away
    EXPECT_LT(sway(), breathing * 0.05f) << "held by the controller";
    post_pad_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    frames(40);
    EXPECT_GT(sway(), breathing * 0.2f) << "let go";

    // Shift holds it until the breath runs out: then the aim wavers harder and the meter is red.
    post_key(SDLK_LSHIFT, true);
    frames(40);
    EXPECT_LT(sway(), breathing * 0.05f) << "held by Shift";
    for (int i = 0; i < 400 && !holder.winded; ++i) frames(1);
    ASSERT_TRUE(holder.winded) << "the breath ran out";
    EXPECT_EQ(holder.breath, 0.f);
    EXPECT_EQ(aim.breathHolderValtarget, 2.f);
    const Image& meter = *world().find("/HUD/ingame_penel/breath_button/meter")->get_component<Image>();
    EXPECT_GT(meter.color.r, 0.8f);
    EXPECT_EQ(meter.fill_amount(), 0.f);
    frames(20);
    EXPECT_GT(sway(), breathing) << "still holding Shift, but out of breath";
    post_key(SDLK_LSHIFT, false);
    frames(1);
}

}  // namespace
}  // namespace fh
