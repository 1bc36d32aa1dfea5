#pragma once
// Films a bullet-time shot at the last enemy: a camera rides a dolly track that travels with
// the flying bullet while the game slows to half speed and then to 0.8; near the target it cuts
// to a track placed at the creature, slows to the scene's slow-motion value, holds the shot
// for a while of real time and returns to play.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Bullet;
class CameraCartController;
class CameraDirector;
class DollyTrack;
class RailcamPathController;
class TimeScaleController;

// A rig: a track template and the cart template that rides it.
struct TargetTrackingSetup {
    TemplateRef avaliableTrack;  // carries a RailcamPathController
    TemplateRef avaliableDolly;  // carries a CameraCartController

    static void bind(FieldList<TargetTrackingSetup>& f);
};

// A rig that follows the bullet, for bullet-to-target distances strictly between the two.
struct BulletTrackingSetup : TargetTrackingSetup {
    float minDistance = 0;
    float maxDistance = 0;

    static void bind(FieldList<BulletTrackingSetup>& f);
};

class BulletTimeController : public Component {
public:
    // ---- configuration ----
    Ref<CameraDirector> cameraBrain;  // its object is on for the sequence only
    std::vector<BulletTrackingSetup> bulletTackingSetup;
    std::vector<TargetTrackingSetup> enemyTrackingSetup;
    float distanceToChangeCamera = 3;
    float finishingCameraDuration = 2;  // real seconds the final shot is held

    // ---- state ----
    Ref<TimeScaleController> timeScaleController;
    Ref<DollyTrack> trackInstance;
    Ref<CameraCartController> dollyInstance;
    Ref<Bullet> activeBullet;
    vec3 targetPosition{0};
    std::vector<const TargetTrackingSetup*> clearTracks;
    bool isLastCameraActive = false;

    static void bind(Binding<BulletTimeController>& b);

    void awake();
    void update();

    void StartSequence(Bullet* bullet, vec3 target);
    // A sequence is being filmed (from its start until play returns).
    bool running() const { return filming_; }

private:
    // The track templates made once, inactive, so their tests and poses can be read.
    struct Prototype {
        const TargetTrackingSetup* setup;
        Ref<RailcamPathController> track;
    };

    const TargetTrackingSetup* SelectTrackingSetup(Transform& from, const std::vector<const TargetTrackingSetup*>& setups,
                                                   quat orientation);
    RailcamPathController* prototype_of(const TargetTrackingSetup& setup) const;
    bool sees_target(const TargetTrackingSetup& setup, GameObject& target, quat placed) const;
    void make_prototype(const TargetTrackingSetup& setup);
    void use_track(GameObject& track);
    CameraCartController* make_cart(const TargetTrackingSetup& setup);
    float cart_speed() const;
    void ChangeCamera();
    void TearDownRigs();
    void Reset();
    Routine SpeedRoutine();
    Routine Finish();

    ObjectRef track_root_;
    ObjectRef hidden_scope_;  // the scope overlay, when it was up as the film began  // the object of the track instance in use
    ObjectRef prototypes_;  // their inactive holder
    std::vector<Prototype> prototype_list_;
    bool filming_ = false;
    RoutineId speed_routine_ = 0;
};

}  // namespace fh
