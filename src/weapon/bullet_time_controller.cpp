/*
 * Runs the bullet-time film as one sequence: StartSequence picks a rig, mounts it on the bullet
 * and starts SpeedRoutine, update watches the remaining distance, ChangeCamera swaps to a rig at
 * the creature, and Finish gives the game back. Each path through ChangeCamera that gets past its
 * guard starts Finish, so play returns even without a closing rig. Rigs are tested on the sleeping
 * prototypes made in awake, and the chosen template is then instantiated afresh.
 * SelectTrackingSetup reads targetPosition and cart_speed also reads activeBullet, so these
 * members are set before the calls.
 */
#include "weapon/bullet_time_controller.h"

#include <string>

#include "engine/camera/camera_director.h"
#include "engine/camera/dolly_track.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object_template.h"
#include "level/game_names.h"
#include "level/set_time_scale.h"
#include "level/time_scale_controller.h"
#include "weapon/bullet.h"
#include "weapon/camera_cart_controller.h"
#include "weapon/last_shot_film.h"
#include "weapon/railcam_path_controller.h"

namespace fh {

namespace {

constexpr float following_scale = 0.5f;
constexpr float closing_scale = 0.8f;
// Units per second of game time: at scale 0.5 the first speed covers 2.5 units per real second,
// and at scale 0.8 the second covers 20.
constexpr float first_bullet_speed = 5;
constexpr float second_bullet_speed = 25;
// Game time, so at scale 0.5 the step lasts one real second, in which the bullet covers 5 * 0.5 =
// 2.5 units.
constexpr float first_step_seconds = 0.5f;
// What can hide a creature from the closing camera: all but the layer of rigs and effects.
constexpr std::uint32_t sight_mask = ~(1u << 8);

void trace_view(World& world, const char* view) { trace(world, "camera", {{"view", std::string(view)}}); }

void destroy_object_of(Component* c) {
    if (c) c->world().destroy(c->game_object());
}

// Rotation about the up axis by an object's heading alone.
quat yaw_of(const Transform& t) { return angle_axis(t.euler_angles().y, axis::up); }

}  // namespace

void TargetTrackingSetup::bind(FieldList<TargetTrackingSetup>& f) {
    f.field("avaliableTrack", &TargetTrackingSetup::avaliableTrack)
        .field("avaliableDolly", &TargetTrackingSetup::avaliableDolly);
}

void BulletTrackingSetup::bind(FieldList<BulletTrackingSetup>& f) {
    // The two template members belong to the base, so a plain pointer to them has the base's type;
    // the cast makes it a pointer to a member of BulletTrackingSetup, like the other two fields.
    f.field("avaliableTrack", static_cast<TemplateRef BulletTrackingSetup::*>(&BulletTrackingSetup::avaliableTrack))
        .field("avaliableDolly", static_cast<TemplateRef BulletTrackingSetup::*>(&BulletTrackingSetup::avaliableDolly))
        .field("minDistance", &BulletTrackingSetup::minDistance)
        .field("maxDistance", &BulletTrackingSetup::maxDistance);
}

void BulletTimeController::bind(Binding<BulletTimeController>& b) {
    b.field("cameraBrain", &BulletTimeController::cameraBrain)
        .field("bulletTackingSetup", &BulletTimeController::bulletTackingSetup)
        .field("enemyTrackingSetup", &BulletTimeController::enemyTrackingSetup)
        .field("distanceToChangeCamera", &BulletTimeController::distanceToChangeCamera)
        .field("finishingCameraDuration", &BulletTimeController::finishingCameraDuration);
}

void BulletTimeController::awake() {
    timeScaleController = game_object().get_component<TimeScaleController>();
    // Inactive, so the templates' components stay asleep and their box volumes out of the world.
    GameObject& holder = world().create_object("rig_templates", &transform());
    holder.set_active(false);
    prototypes_ = holder.ref();
    // Each prototype keeps the address of its setup as the key, so neither setup list may be
    // resized or reordered once this has run.
    for (const BulletTrackingSetup& s : bulletTackingSetup) make_prototype(s);
    for (const TargetTrackingSetup& s : enemyTrackingSetup) make_prototype(s);
}

// A setup that fails here gets no prototype, and without one it cannot be chosen:
// SelectTrackingSetup and sees_target both reject it.
void BulletTimeController::make_prototype(const TargetTrackingSetup& setup) {
    if (!setup.avaliableTrack || !setup.avaliableDolly) {
        log_line("bullet-time rig without a track or a cart is left out");
        return;
    }
    GameObject* holder = prototypes_.get();
    if (!holder) return;
    GameObject& o = world().instantiate(*setup.avaliableTrack, &holder->transform());
    auto* track = o.get_component<RailcamPathController>();
    if (!track || !track->path) {
        log_line("bullet-time track " + setup.avaliableTrack->path() + " has no RailcamPathController with a path");
        return;
    }
    prototype_list_.push_back({&setup, track});
}

// Matches by address, not by content: pass an element of the configured lists, since a copy of a
// setup finds nothing.
RailcamPathController* BulletTimeController::prototype_of(const TargetTrackingSetup& setup) const {
    for (const Prototype& p : prototype_list_)
        if (p.setup == &setup) return p.track.get();
    return nullptr;
}

// ---- the sequence ----------------------------------------------------------------------------

void BulletTimeController::StartSequence(Bullet* bullet, vec3 target) {
    Reset();
    if (!bullet) return;
    targetPosition = target;
    Transform& from = bullet->transform();
    const float d = distance(from.position(), target);
    std::vector<const TargetTrackingSetup*> candidates;
    // Both limits are exclusive: with 5 and 20 a shot of 12 units qualifies and one of exactly 20
    // does not.
    for (const BulletTrackingSetup& s : bulletTackingSetup)
        if (s.minDistance < d && d < s.maxDistance) candidates.push_back(&s);
    const TargetTrackingSetup* chosen = SelectTrackingSetup(from, candidates, from.rotation());
    // Without a clear rig nothing has been started yet: running() stays false, activeBullet stays
    // empty and update has nothing to do.
    if (!chosen) {
        targetPosition = vec3(0);
        return;
    }
    activeBullet = bullet;

    // The track rides with the bullet at the offset written in its template.
    const Transform& pose = prototype_of(*chosen)->transform();
    GameObject& track = world().instantiate(*chosen->avaliableTrack, &from);
    track.transform().set_local_position(pose.local_position());
    track.transform().set_local_rotation(pose.local_rotation());
    use_track(track);
    dollyInstance = make_cart(*chosen);

    if (CameraDirector* brain = cameraBrain.get()) brain->game_object().set_active(true);
    filming_ = true;
    frame_as_film(world(), true);
    // The film is not seen through the scope; the scope comes back with play.
    if (GameObject* scope = world().find_with_tag(tag::zoom_panel)) {
        hidden_scope_ = scope->ref();
        scope->set_active(false);
    }
    // Done before SpeedRoutine starts, because that replaces the launch speed cart_speed works
    // from.
    if (CameraCartController* cart = dollyInstance.get()) cart->InitDolly(trackInstance.get(), &from, cart_speed());
    trace_view(world(), "bullet");
    speed_routine_ = start_routine(SpeedRoutine());
}

// At the launch speed the cart covers the whole track while the bullet covers the distance.
float BulletTimeController::cart_speed() const {
    // With speed 50, a track of 20 and a distance of 100 this gives 50 * 20 / 100 = 10. A result
    // of 0 leaves the cart at its own speed.
    const DollyTrack* track = trackInstance.get();
    const Bullet* bullet = activeBullet.get();
    if (!track || !bullet) return 0;
    const float d = distance(bullet->transform().position(), targetPosition);
    return d > 0 ? bullet->shootingForce * track->path_length() / d : 0;
}

CameraCartController* BulletTimeController::make_cart(const TargetTrackingSetup& setup) {
    GameObject& o = world().instantiate(*setup.avaliableDolly);
    auto* cart = o.get_component<CameraCartController>();
    if (!cart) log_line("bullet-time cart " + setup.avaliableDolly->path() + " has no CameraCartController");
    return cart;
}

const TargetTrackingSetup* BulletTimeController::SelectTrackingSetup(
    Transform& from, const std::vector<const TargetTrackingSetup*>& setups, quat orientation) {
    // Filters the setups by their prototypes' own path test, then draws one of the clear ones at
    // random. The empty check must precede the draw, which has no valid index for an empty list.
    clearTracks.clear();
    const float d = distance(from.position(), targetPosition);
    for (const TargetTrackingSetup* s : setups)
        if (RailcamPathController* track = prototype_of(*s); track && track->CheckIfPathISClear(from, d, orientation))
            clearTracks.push_back(s);
    if (clearTracks.empty()) return nullptr;
    return clearTracks[static_cast<std::size_t>(random().range_int(0, static_cast<int>(clearTracks.size())))];
}

Routine BulletTimeController::SpeedRoutine() {
    if (Bullet* b = activeBullet.get()) b->shootingForce = first_bullet_speed;
    set_time_scale(world(), following_scale);
    co_await wait_seconds(first_step_seconds);
    set_time_scale(world(), closing_scale);
    if (Bullet* b = activeBullet.get()) b->shootingForce = second_bullet_speed;
}

void BulletTimeController::update() {
    const Bullet* bullet = activeBullet.get();
    // Holds again on later frames while the bullet stays near; isLastCameraActive lets just the
    // first call through.
    if (bullet && distance(bullet->transform().position(), targetPosition) < distanceToChangeCamera) ChangeCamera();
}

void BulletTimeController::ChangeCamera() {
    if (isLastCameraActive) return;
    isLastCameraActive = true;
    // The bullet's rig goes before the closing one is made, since the new track and cart overwrite
    // the references needed to destroy it.
    TearDownRigs();
    Bullet* bullet = activeBullet.get();
    GameObject* hit = bullet ? bullet->hitTransform.get() : nullptr;
    if (!hit) {
        start_routine(Finish());
        return;
    }
    // Only a rig whose whole run sees the creature: the closing shot is of the creature, not
    // of the rock in front of it.
    const quat placed = yaw_of(bullet->transform().root());
    std::vector<const TargetTrackingSetup*> setups;
    for (const TargetTrackingSetup& s : enemyTrackingSetup)
        if (sees_target(s, *hit, placed)) setups.push_back(&s);
    const TargetTrackingSetup* chosen = SelectTrackingSetup(hit->transform(), setups, yaw_of(bullet->transform()));
    if (!chosen) {
        start_routine(Finish());
        return;
    }
    GameObject& track = world().instantiate(*chosen->avaliableTrack, hit->transform().position(), placed);
    use_track(track);
    dollyInstance = make_cart(*chosen);
    if (CameraCartController* cart = dollyInstance.get()) cart->InitDolly(trackInstance.get(), &hit->transform(), 0);
    trace_view(world(), "target");
    if (TimeScaleController* t = timeScaleController.get()) t->SlowDownTime();
    start_routine(Finish());
}

// Whether the rig's track, placed at the target with `placed`, sees it from every waypoint:
// nothing but the creature itself stands on the line to it.
bool BulletTimeController::sees_target(const TargetTrackingSetup& setup, GameObject& target, quat placed) const {
    const RailcamPathController* prototype = prototype_of(setup);
    const DollyTrack* path = prototype ? prototype->path.get() : nullptr;
    if (!path) return false;
    const vec3 at = target.transform().position();
    const GameObject& creature = target.transform().root().game_object();
    PhysicsWorld& physics = world().system<PhysicsWorld>();
    for (const vec3& waypoint : path->waypoints) {
        const vec3 from = at + placed * waypoint;
        const vec3 to = at - from;
        const float length = glm::length(to);
        // A waypoint on the target itself has nothing in between, and dividing by its near-zero
        // length would give no usable direction.
        if (length < 1e-3f) continue;
        const auto hit = physics.raycast(from, to / length, length, sight_mask, QueryTriggers::Ignore);
        // Compared by root, so a hit on any limb of the creature counts as seeing it.
        if (hit && &hit->object->transform().root().game_object() != &creature) return false;
    }
    return true;
}

Routine BulletTimeController::Finish() {
    // Real time, because the slowed game clock would stretch the hold: at scale 0.5, 2 game
    // seconds would last 4.
    co_await wait_real(finishingCameraDuration);
    // The speed step waits in game time: after a cut to slow motion it can still be pending,
    // and would leave the game at 0.8 once play returned.
    stop_routine(speed_routine_);
    if (CameraDirector* brain = cameraBrain.get()) brain->game_object().set_active(false);
    if (TimeScaleController* t = timeScaleController.get())
        t->SpeedUpTime();
    else
        set_time_scale(world(), 1);
    TearDownRigs();
    // land delivers the hit if the flight has not, and does nothing if it has; it must run before
    // the destroy and before Reset drops the reference.
    if (Bullet* b = activeBullet.get()) {
        b->land();
        world().destroy(b->game_object());
    }
    // The world stood still for the film; a creature that needs more hits than this one must
    // move again, or the level could not be won.
    Bullet::is_golden_bullet = false;
    frame_as_film(world(), false);
    if (GameObject* scope = hidden_scope_.get()) scope->set_active(true);
    hidden_scope_ = {};
    trace_view(world(), "player");
    Reset();
}

void BulletTimeController::use_track(GameObject& track) {
    // The root is kept apart from the path because teardown destroys the whole instance, and must
    // do so even when no path was found.
    track_root_ = track.ref();
    const auto* controller = track.get_component<RailcamPathController>();
    trackInstance = controller ? controller->path.get() : nullptr;
}

// The cart is not a child of the track, so each is destroyed by itself. Clearing the references
// makes a second call do nothing, as when Finish follows a ChangeCamera that found no closing rig.
void BulletTimeController::TearDownRigs() {
    if (GameObject* track = track_root_.get()) world().destroy(*track);
    track_root_ = {};
    destroy_object_of(dollyInstance.get());
    trackInstance = {};
    dollyInstance = {};
}

// Forgets the references but destroys nothing, so Finish calls TearDownRigs first.
void BulletTimeController::Reset() {
    isLastCameraActive = false;
    dollyInstance = {};
    activeBullet = {};
    trackInstance = {};
    track_root_ = {};
    clearTracks.clear();
    targetPosition = vec3(0);
    filming_ = false;
}

FH_REGISTER_COMPONENT(BulletTimeController);

}  // namespace fh
