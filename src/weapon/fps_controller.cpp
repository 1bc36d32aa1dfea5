/*
 * Turns pointer motion into smoothed yaw and pitch, and eases the view camera toward a bobbing
 * rest pose. update() handles aim, drift and recoil once per frame, while fixed_update() moves the
 * camera at the fixed step. Both rely on start() having recorded the rest poses and found the
 * camera and motor. Movement requests are passed on to the CharacterMotor when there is one.
 */
#include "weapon/fps_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "weapon/character_motor.h"

namespace fh {

namespace {
constexpr vec3 left_axis{-1, 0, 0};
}

void FPSController::bind(Binding<FPSController>& b) {
    b.field("FPSCamera", &FPSController::FPSCamera)
        .field("FPSmain", &FPSController::FPSmain)
        .field("GunView", &FPSController::GunView)
        .field("sensitivityXMult", &FPSController::sensitivityXMult)
        .field("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("sensitivityX", &FPSController::sensitivityX)
        .field("sensitivityY", &FPSController::sensitivityY)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .field("delayMouse", &FPSController::delayMouse)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field("Noise", &FPSController::Noise)
        .field("breathHolderValtarget", &FPSController::breathHolderValtarget)
        .field("breathHolderVal", &FPSController::breathHolderVal);
    b.op<&FPSController::HideGun>("HideGun")
        .op<&FPSController::Stun>("Stun")
        .op<&FPSController::Holdbreath>("Holdbreath")
        .op<&FPSController::CameraForceRotation>("CameraForceRotation")
        .op<&FPSController::Boost>("Boost")
        .op<&FPSController::Jump>("Jump")
        .op<&FPSController::Move>("Move");
}

// Folds the angle by one turn at most, then limits it. With limits of -60 and 60, 370 folds to 10
// and stays 10, while 90 becomes 60.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    // Written out rather than std::clamp: data may give min > max, which must stay defined.
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void FPSController::start() {
    if (!FPSCamera) FPSCamera = game_object().get_component_in_children<Camera>(true);
    if (Camera* cam = FPSCamera.get()) {
        localCameraPositionTemp = cam->transform().local_position();
        localCameraRotationTemp = cam->transform().local_rotation();
        // Seeds the difference taken in update(), so the first frame does not report the whole
        // orientation as a turn.
        lastRotation = cam->transform().euler_angles();
    }
    motor = game_object().get_component<CharacterMotor>();
    if (Rigidbody* body = game_object().get_component<Rigidbody>()) body->set_freeze_rotation(true);
    originalRotation = transform().local_rotation();
}

// A low-pass filter over random draws: each call moves the offset a hundredth of the way to a new
// random target, so single draws do not show as jumps. With noiseX at 0.1 the target is at most
// 0.2 in size, which shifts a resting offset by up to 0.002. The time scale as a factor stills the
// drift when time stops.
void FPSController::drift() {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0;
        return;
    }
    const float scale = time().scale;
    const float t = static_cast<float>(time().now);
    const float rx = static_cast<float>(random().range_int(-10, 10));
    noisedeltaX += scale * (noiseX * std::cos(t) * rx / 5 - noisedeltaX) / 100;
    const float ry = static_cast<float>(random().range_int(-10, 10));
    noisedeltaY += scale * (noiseY * std::sin(t) * ry / 5 - noisedeltaY) / 100;
}

void FPSController::update() {
    // The boost decays back to 1: a boost of 3 with a delta of 0.02 falls to 2.96.
    if (CharacterMotor* m = motor.get()) m->boostMultiplier += (1 - m->boostMultiplier) * time().delta;
    // Per frame on purpose: the kick dies away over a fixed number of frames.
    stunY -= stunY / 20;
    drift();

    // The Temp values are where the look is heading, and rotationX and rotationY trail behind
    // them. The breath value scales the drift alone, so pointer aim is unaffected by it.
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    const float scale = time().scale;
    // Covers a third of the gap per frame with delayMouse at 3 and a scale of 1: a gap of 9
    // degrees shrinks to 6, then 4. delayMouse is a divisor and must not be zero.
    rotationX += (rotationXtemp - rotationX) / delayMouse * scale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * scale;

    // Both values are reset together; clearing just one would make the smoothing sweep back
    // through a whole turn.
    if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The target is limited too, or motion pushed past the stop would pile up and have to be
    // undone before the view moved back.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    GameObject* driven = FPSmain.get();
    Transform& target = driven ? driven->transform() : transform();
    // The kick is added to the displayed pitch and not to rotationY, so it leaves no lasting
    // change in the aim.
    target.set_local_rotation(originalRotation * angle_axis(rotationX, axis::up) *
                              angle_axis(rotationY + stunY, left_axis));

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;

    if (Camera* cam = FPSCamera.get()) {
        const vec3 now = cam->transform().euler_angles();
        rotationDif = now - lastRotation;
        lastRotation = now;
    }
}

void FPSController::fixed_update() {
    const CharacterMotor* m = motor.get();
    // Half the speed picks the bob: a motor speed of 4 gives 2 and the mild bob, 8 gives 4 and the
    // faster, wider one. At 2 or below f stays 0, so the offset is constant.
    const float s = m ? glm::length(m->velocity()) * 0.5f : 0;
    float f = 0, amp = 1;
    if (s > 3) {
        f = 1.8f;
        amp = 2;
    } else if (s > 1) {
        f = 1;
    }
    const float step = time().fixed_delta;
    const float k = std::clamp(step * 3, 0.f, 1.f);
    // Runs before the camera check, so a roll set by CameraForceRotation() dies away even while
    // there is no camera.
    localCameraRotationOffset += (vec3(0) - localCameraRotationOffset) * k;

    Camera* cam = FPSCamera.get();
    if (!cam) return;
    Transform& view = cam->transform();
    const float t = static_cast<float>(time().now);
    const vec3 bob(std::sin(5 * f * t) * 0.2f * amp, std::cos(10 * f * t) * 0.3f * amp, 0);
    const vec3 current = view.local_position();
    view.set_local_position(current + (localCameraPositionTemp + bob - current) * k);
    const quat rest = euler(euler_angles(localCameraRotationTemp) + localCameraRotationOffset);
    view.set_local_rotation(slerp(view.local_rotation(), rest, step * 3));
}

void FPSController::HideGun(bool visible) {
    if (Camera* view = GunView.get()) view->set_enabled(visible);
}

void FPSController::Boost(float val) {
    if (CharacterMotor* m = motor.get()) m->boostMultiplier = val;
}

void FPSController::Jump(bool jump) {
    if (CharacterMotor* m = motor.get()) m->inputJump = jump;
}

void FPSController::Move(vec3 dir) {
    // Kept even without a motor, because the gun's sway reads it for its roll.
    direction = dir;
    if (CharacterMotor* m = motor.get()) m->inputMoveDirection = dir;
}

FH_REGISTER_COMPONENT(FPSController);

}  // namespace fh
