/*
 * Checks camera movement by stepping a World at 60 frames a second and comparing poses with values
 * worked out by hand. A track turns waypoints into a measured path, a cart advances along it, and
 * a virtual camera riding on the cart turns to its target. The director copies the winning virtual
 * camera onto the camera of its own object, while a shake offsets an object for a time and then
 * takes the offset away. The fixtures build their objects in member initialisers, so the order of
 * the members is the order of construction.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_director.h"
#include "engine/camera/camera_shake.h"
#include "engine/camera/dolly_cart.h"
#include "engine/camera/dolly_track.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "expect_vec.h"

namespace fh {
namespace {

constexpr float frame = 1.f / 60.f;

// Compares the angle between the two, since a quaternion and its negation are the same rotation
// and a comparison by component could fail on equal ones.
void expect_same_rotation(quat a, quat b) { EXPECT_LT(angle(a, b), 0.05f); }

void run(World& world, float seconds) {
    // Rounded to the nearest frame count, so 0.25 s is 15 steps even if the float division lands
    // just under 15.
    for (int n = static_cast<int>(std::lround(seconds / frame)); n > 0; --n) world.step(frame);
}

// The waypoints are in the local space of the track's object; `at` and `turn` place that object in
// the world.
DollyTrack& make_track(World& world, std::vector<vec3> points, vec3 at = vec3(0), quat turn = identity_rotation) {
    GameObject& o = world.create_object("track");
    o.transform().set_position_and_rotation(at, turn);
    auto& track = o.add_component<DollyTrack>();
    track.waypoints = std::move(points);
    return track;
}

TEST(DollyTrack, StraightTrackMeasuresAndEvaluatesInWorldSpace) {
    World world;
    const quat turn = euler(0, 90, 0);  // local +Z runs along world +X
    DollyTrack& track = make_track(world, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, {1, 2, 3}, turn);
    EXPECT_NEAR(track.path_length(), 20, 1e-3f);
    // Five units along local +Z become five along world +X from the object's origin: 1 + 5 = 6,
    // with y and z unchanged.
    expect_near(track.position_at(5), {6, 2, 3});
    expect_near(track.tangent_at(5), {1, 0, 0});
    expect_near(track.position_at_fraction(1), {21, 2, 3});
    expect_near(track.position_at(-4), {1, 2, 3});  // an open track clamps
    expect_near(track.position_at(99), {21, 2, 3});

    track.waypoints.push_back({0, 0, 30});  // edits are picked up without telling the track
    EXPECT_NEAR(track.path_length(), 30, 1e-3f);
}

TEST(DollyTrack, CurvedLoopPassesThroughItsWaypointsAndCloses) {
    World world;
    const std::vector<vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    DollyTrack& track = make_track(world, square);
    // Looping adds the side from the last waypoint back to the first, so the polygon through the
    // points measures 4 x 10 = 40.
    track.looped = true;
    const float length = track.path_length();
    EXPECT_GT(length, 40);  // no shorter than the polygon through the same points
    EXPECT_LT(length, 48);
    expect_near(track.position_at(length), track.position_at(0));
    // Past its end a looped track wraps round, where an open one clamps.
    expect_near(track.position_at(length + 3), track.position_at(3));
    for (const vec3& p : square) {
        float nearest = 1e9f;
        // Samples lie 0.05 apart, so one of them falls within about 0.025 of any point on the
        // path, inside the tolerance below.
        for (float d = 0; d < length; d += 0.05f) nearest = std::min(nearest, distance(track.position_at(d), p));
        EXPECT_LT(nearest, 0.05f);
    }
    // The tangent follows the travel direction.
    const vec3 step = track.position_at(1.01f) - track.position_at(0.99f);
    // The chord between distances 0.99 and 1.01 only approximates the tangent at 1, hence the
    // wider tolerance.
    expect_near(track.tangent_at(1), glm::normalize(step), 1e-2f);
}

TEST(DollyTrack, TooFewWaypointsGiveAnEmptyTrackAtItsObject) {
    World world;
    // No waypoint, a single one and two coincident ones each leave nothing to travel along, so the
    // length is zero.
    DollyTrack& none = make_track(world, {}, {4, 0, 0});
    DollyTrack& one = make_track(world, {{0, 1, 0}}, {4, 0, 0});
    DollyTrack& same = make_track(world, {{0, 1, 0}, {0, 1, 0}}, {4, 0, 0});
    for (DollyTrack* t : {&none, &one, &same}) EXPECT_FLOAT_EQ(t->path_length(), 0);
    expect_near(none.position_at(3), {4, 0, 0});
    // The single waypoint is still offset by its object: (4, 0, 0) + (0, 1, 0).
    expect_near(one.position_at(3), {4, 1, 0});
    // Coincident points give no direction to normalise, so the tangent falls back to +Z.
    expect_near(same.tangent_at(0), {0, 0, 1});
}

// The track needs the world and the cart needs the track, so these members must stay in this
// order. The track is 20 long and starts at world z = 5.
struct Rig : ::testing::Test {
    World world;
    DollyTrack& track = make_track(world, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, {0, 0, 5});
    DollyCart& cart = make_cart();

    DollyCart& make_cart() {
        auto& c = world.create_object("cart").add_component<DollyCart>();
        c.track = &track;
        c.speed = 5;
        return c;
    }
};

TEST_F(Rig, CartCoversItsTrackLengthAtItsSpeed) {
    // 2 s at 5 units a second is 10 along the track, which is world z = 5 + 10 = 15.
    run(world, 2);
    EXPECT_NEAR(cart.position, 10, 1e-3f);
    expect_near(cart.transform().position(), {0, 0, 15});
    expect_same_rotation(cart.transform().rotation(), identity_rotation);
    run(world, 2);
    EXPECT_NEAR(cart.position, track.path_length(), 1e-3f);
    run(world, 1);  // stays at the end of an open track
    expect_near(cart.transform().position(), {0, 0, 25});

    cart.speed = -10;
    // Going back from 20 for one second at -10 gives 10. Had the cart kept counting past the end
    // to 25, it would now be at 15.
    run(world, 1);
    EXPECT_NEAR(cart.position, 10, 1e-3f);
}

TEST_F(Rig, FrozenGameTimeHoldsCartsAndShakes) {
    GameObject& cam = world.create_object("cam");
    auto& shake = cam.add_component<CameraShake>();
    shake.duration = 0.2f;
    run(world, 0.5f);
    const float at = cart.position;
    // Frames still run at scale 0, but no game time passes in them.
    world.time().scale = 0;
    // The half second above outlasted the 0.2 s shake, so this call starts another, which must
    // then hold for a whole second of frozen frames.
    shake.shake();
    run(world, 1);
    // Exact equality is intended: a frozen cart must not drift even by a rounding error.
    EXPECT_EQ(cart.position, at);
    EXPECT_TRUE(shake.shaking());
    world.time().scale = 1;
    run(world, 0.25f);
    EXPECT_GT(cart.position, at);
    EXPECT_FALSE(shake.shaking());
}

TEST_F(Rig, VirtualCameraOnACartKeepsFacingItsTarget) {
    GameObject& target = world.create_object("target");
    target.transform().set_position({10, 3, 12});
    // As a child of the cart the eye is carried along the track one unit above it, while its
    // rotation has to come from look_at.
    GameObject& eye = world.create_object("eye", &cart.transform());
    eye.transform().set_local_position({0, 1, 0});
    auto& vcam = eye.add_component<VirtualCamera>();
    vcam.look_at = target.ref();
    // The times add up to 0.5, 2 and 5 s, which puts the cart at world z = 7.5, 15 and, clamped at
    // the end, 25. The target at z = 12 is thus first ahead and later behind.
    for (float t : {0.5f, 1.5f, 3.f}) {
        run(world, t);
        const vec3 to_target = glm::normalize(target.transform().position() - eye.transform().position());
        expect_near(eye.transform().forward(), to_target);
    }
}

struct Director : ::testing::Test {
    World world;
    // Must come before the director, which is added to this camera's object.
    Camera& camera = make_main_camera();
    CameraDirector& director = camera.game_object().add_component<CameraDirector>();

    Camera& make_main_camera() {
        GameObject& o = world.create_object("main");
        o.set_tag("MainCamera");
        return o.add_component<Camera>();
    }
    VirtualCamera& make_vcam(int priority, vec3 at, vec3 angles, float fov) {
        GameObject& o = world.create_object("vcam");
        o.transform().set_position_and_rotation(at, euler(angles));
        auto& v = o.add_component<VirtualCamera>();
        v.priority = priority;
        v.field_of_view = fov;
        return v;
    }
    // Call it after a step, since the director copies pose and field of view during the frame.
    void expect_showing(const VirtualCamera& v) {
        expect_near(camera.transform().position(), v.transform().position());
        expect_same_rotation(camera.transform().rotation(), v.transform().rotation());
        EXPECT_FLOAT_EQ(camera.field_of_view, v.field_of_view);
        EXPECT_TRUE(v.is_live());
    }
};

TEST_F(Director, CopiesTheLiveVirtualCameraAndSwitchesWithPriority) {
    VirtualCamera& low = make_vcam(10, {1, 2, 3}, {10, 20, 0}, 40);
    VirtualCamera& high = make_vcam(20, {-4, 5, 6}, {0, 200, 0}, 25);
    world.step(frame);
    expect_showing(high);

    // Priorities are compared afresh in each frame, so raising this one from 10 to 30 is enough to
    // take over from 20.
    low.priority = 30;
    world.step(frame);
    expect_showing(low);

    // Disabled, it drops out although its priority of 30 is still the highest.
    low.set_enabled(false);
    world.step(frame);
    expect_showing(high);

    // A tie goes to the camera enabled last, as a freshly copied rig is.
    VirtualCamera& copy = make_vcam(20, {7, 7, 7}, {0, 0, 0}, 50);
    world.step(frame);
    expect_showing(copy);
    // Deactivating the object takes its camera out just as disabling the component does.
    copy.game_object().set_active(false);
    world.step(frame);
    expect_showing(high);
}

TEST_F(Director, DisabledOrWithoutVirtualCamerasItLeavesTheCameraAlone) {
    camera.transform().set_position({9, 9, 9});
    world.step(frame);
    expect_near(camera.transform().position(), {9, 9, 9});

    VirtualCamera& v = make_vcam(10, {1, 1, 1}, {0, 0, 0}, 30);
    director.set_enabled(false);
    world.step(frame);
    expect_near(camera.transform().position(), {9, 9, 9});
    // 60 is the field of view of a Camera that nobody has set; the virtual camera's 30 must not
    // have got through.
    EXPECT_FLOAT_EQ(camera.field_of_view, 60);

    director.set_enabled(true);
    world.step(frame);
    expect_showing(v);
}

// Moves its object along X every frame, like a view bob or a scripted move.
struct Slide : Component {
    // Adds to the position it reads, so an offset left over from a shake would be carried into
    // every later frame.
    void update() { transform().set_local_position(transform().local_position() + vec3(1, 0, 0)); }
};

TEST(CameraShake, EndsAfterItsDurationRestoresThePoseAndDisablesItself) {
    World world;
    GameObject& cam = world.create_object("cam");
    cam.transform().set_local_position({1, 2, 3});
    cam.transform().set_local_rotation(euler(5, 10, 0));
    const vec3 rest_position = cam.transform().local_position();
    const quat rest_rotation = cam.transform().local_rotation();
    auto& shake = cam.add_component<CameraShake>();
    shake.duration = 0.5f;

    // Halfway through, both position and rotation must have left the rest pose.
    run(world, 0.25f);
    EXPECT_TRUE(shake.enabled());
    EXPECT_GT(distance(cam.transform().local_position(), rest_position), 1e-4f);
    EXPECT_GT(angle(cam.transform().local_rotation(), rest_rotation), 1e-3f);

    // The 30th frame completes the half second; on it the shake must undo its offset and switch
    // itself off.
    run(world, 0.25f);
    EXPECT_FALSE(shake.enabled());
    expect_near(cam.transform().local_position(), rest_position, 1e-6f);
    expect_same_rotation(cam.transform().local_rotation(), rest_rotation);

    shake.set_enabled(true);  // a new shake
    run(world, 0.25f);
    EXPECT_TRUE(shake.enabled());
    run(world, 0.25f);
    EXPECT_FALSE(shake.enabled());
    expect_near(cam.transform().local_position(), rest_position, 1e-6f);
}

TEST(CameraShake, AddsToWhateverElseMovesTheObject) {
    World world;
    GameObject& cam = world.create_object("cam");
    cam.add_component<Slide>();
    auto& shake = cam.add_component<CameraShake>();
    shake.duration = 0.5f;
    // The shake covers the first 30 frames and the other 30 run without it, so both shaken and
    // unshaken frames count towards the sum.
    run(world, 1);
    EXPECT_FALSE(shake.enabled());
    // Sixty frames of sliding, none of them lost or bent by the shake.
    expect_near(cam.transform().local_position(), {60, 0, 0}, 1e-4f);
}

}  // namespace
}  // namespace fh
