#pragma once
// The aim controller below the player: scope drift scaled by the breath hold, the recoil
// kick that dies away, the view-camera bob and roll, and the weapon-view switch while zoomed.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Camera;
class CharacterMotor;

class FPSController : public Component {
public:
    Ref<CharacterMotor> motor;
    vec2 mouseDirection{0};
    Ref<Camera> FPSCamera;
    ObjectRef FPSmain;
    Ref<Camera> GunView;
    float sensitivityXMult = 1, sensitivityYMult = 1;
    float sensitivityX = 15, sensitivityY = 15;
    float minimumX = -360, maximumX = 360;
    float minimumY = -60, maximumY = 60;
    float delayMouse = 3;
    float noiseX = 0.1f, noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0, rotationY = 0, rotationXtemp = 0, rotationYtemp = 0;
    quat originalRotation = identity_rotation;
    float noisedeltaX = 0, noisedeltaY = 0;
    float stunY = 0;
    float breathHolderValtarget = 1, breathHolderVal = 1;
    vec3 direction{0};
    vec3 rotationDif{0};
    vec3 lastRotation{0};
    vec3 localCameraPositionTemp{0};
    quat localCameraRotationTemp = identity_rotation;
    vec3 localCameraRotationOffset{0};

    static void bind(Binding<FPSController>& b);

    void start();
    void update();
    void fixed_update();

    void HideGun(bool visible);
    void Stun(float val) { stunY = val; }
    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Aim(vec2 dir) { mouseDirection = dir; }
    void CameraForceRotation(vec3 offset) { localCameraRotationOffset = offset; }
    void Boost(float val);
    void Jump(bool jump);
    void Move(vec3 dir);
    static float ClampAngle(float angle, float min, float max);

private:
    void drift();
};

}  // namespace fh
