/*
 * Checks that a camera's conversions between world, viewport and screen space agree with each
 * other and with points worked out by hand, and that the main camera is chosen by tag, enabled
 * state and creation order. The projection tests share a 1280 by 720 screen and a camera that is
 * moved and turned on all three axes, so a forgotten transform or swapped axis shows. Points are
 * projected and sent back as rays or positions, which must meet the starting point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "expect_vec.h"

namespace fh {
namespace {

// Projections are checked more tightly than the shared default.
constexpr float kTight = 1e-4f;

// The length of the cross product is the distance only while the ray's direction has unit length.
// It measures to the endless line, so a point behind the origin can pass too.
float distance_to_line(const Ray& r, vec3 p) { return glm::length(glm::cross(p - r.origin, r.direction)); }

struct CameraFixture : ::testing::Test {
    World world;
    Camera& camera = make_camera();

    Camera& make_camera() {
        world.system<Screen>().set_size(1280, 720);
        GameObject& o = world.create_object("cam");
        o.transform().set_position({3, 2, -5});
        o.transform().set_rotation(euler(20, 35, 10));
        return o.add_component<Camera>();
    }
};

TEST_F(CameraFixture, RayThroughTheScreenCentreRunsAlongTheForwardAxis) {
    const Transform& t = camera.transform();
    // The second rect covers pixels from (640, 180) with a size of 640 by 360, so its centre is at
    // (960, 360) and not at the middle of the screen.
    for (vec4 rect : {vec4(0, 0, 1, 1), vec4(0.5f, 0.25f, 0.5f, 0.5f)}) {
        camera.rect = rect;
        const vec4 px = camera.pixel_rect();
        const Ray r = camera.screen_point_to_ray({px.x + px.z / 2, px.y + px.w / 2});
        expect_near(r.direction, t.forward(), kTight);
        // Rays start on the near plane, not at the camera's position.
        expect_near(r.origin, t.position() + t.forward() * camera.near_clip_plane, kTight);
        expect_near(camera.viewport_point_to_ray({0.5f, 0.5f}).direction, t.forward(), kTight);
    }
}

TEST_F(CameraFixture, ProjectedPointLiesOnTheRayBackThroughIt) {
    const Transform& t = camera.transform();
    // Given in camera space, so each z is also the depth that the projection should report.
    const vec3 local_points[] = {{0, 0, 10}, {4, -2, 7}, {-30, 12, 50}, {0.1f, 0.2f, 0.5f}, {5, 5, 1000}};
    for (vec4 rect : {vec4(0, 0, 1, 1), vec4(0.5f, 0, 0.5f, 1)}) {
        camera.rect = rect;
        for (vec3 local : local_points) {
            const vec3 p = t.position() + t.rotation() * local;
            const vec3 v = camera.world_to_viewport_point(p);
            EXPECT_NEAR(v.z, local.z, 1e-3f);
            const Ray r = camera.viewport_point_to_ray({v.x, v.y});
            // The tolerance grows with depth, because a small angular error spreads with distance:
            // 0.01 at depth 10, 1 at depth 1000.
            EXPECT_LT(distance_to_line(r, p), 1e-3f * local.z);
            // The line distance ignores direction, so this makes sure that the point lies ahead of
            // the ray's origin.
            EXPECT_GT(glm::dot(p - r.origin, r.direction), 0);
            expect_near(camera.viewport_to_world_point(v), p, 1e-3f * local.z);

            // The same round trip in pixels, which also brings in the offset and size of the rect.
            const vec3 s = camera.world_to_screen_point(p);
            EXPECT_LT(distance_to_line(camera.screen_point_to_ray({s.x, s.y}), p), 1e-3f * local.z);
            expect_near(camera.screen_to_world_point(s), p, 1e-3f * local.z);
        }
    }
}

TEST_F(CameraFixture, FieldOfViewIsVerticalAndWidthFollowsTheAspect) {
    camera.transform().set_position({0, 0, 0});
    camera.transform().set_rotation(identity_rotation);
    camera.field_of_view = 90;  // the top edge at depth z is z above the axis
    const float aspect = 1280.f / 720.f;
    EXPECT_FLOAT_EQ(camera.aspect(), aspect);
    expect_near(camera.world_to_viewport_point({0, 4, 4}), {0.5f, 1, 4}, kTight);
    // At depth 4 the half height is 4 and the half width 4 x 16/9, about 7.11, so this point is
    // the lower left corner.
    expect_near(camera.world_to_viewport_point({-4 * aspect, -4, 4}), {0, 0, 4}, kTight);
    // The right edge at mid height: x is the full 1280 and y is half of 720.
    expect_near(camera.world_to_screen_point({4 * aspect, 0, 4}), {1280, 360, 4}, 1e-2f);

    camera.rect = {0, 0, 0.5f, 1};  // half the width: half the aspect
    // 640 / 720 is about 0.89, half of 16:9.
    EXPECT_FLOAT_EQ(camera.aspect(), aspect / 2);
}

TEST_F(CameraFixture, PointsOnTheCameraPlaneStayFinite) {
    // The camera's own position has depth 0, where a plain perspective divide would yield infinity
    // or NaN.
    const vec3 v = camera.world_to_viewport_point(camera.transform().position());
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    camera.field_of_view = 0;
    // With no field of view and no screen area, both the view's extent and the aspect degenerate;
    // the ray must still be finite.
    world.system<Screen>().set_size(0, 0);
    const Ray r = camera.viewport_point_to_ray({0.2f, 0.9f});
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y) && std::isfinite(r.direction.z));
}

TEST(CameraMain, IsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);

    GameObject& untagged = world.create_object("plain");
    Camera& plain = untagged.add_component<Camera>();
    GameObject& off = world.create_object("off");
    off.set_tag("MainCamera");
    // A disabled component and, below, an inactive object are two separate ways to be passed over
    // despite the right tag.
    off.add_component<Camera>().set_enabled(false);
    GameObject& hidden = world.create_object("hidden");
    hidden.set_tag("MainCamera");
    hidden.add_component<Camera>();
    hidden.set_active(false);
    GameObject& first = world.create_object("first");
    first.set_tag("MainCamera");
    Camera& main = first.add_component<Camera>();
    GameObject& second = world.create_object("second");
    second.set_tag("MainCamera");
    Camera& later = second.add_component<Camera>();

    EXPECT_EQ(Camera::main(world), &main);
    // The list needs no tag, but it leaves out the disabled and the hidden camera and keeps
    // creation order.
    EXPECT_EQ(Camera::all(world), (std::vector<Camera*>{&plain, &main, &later}));

    first.set_active(false);
    EXPECT_EQ(Camera::main(world), &later);
    hidden.set_active(true);  // created earlier, so it wins once active
    EXPECT_EQ(Camera::main(world), hidden.get_component<Camera>());
    EXPECT_EQ(Camera::all(world).size(), 3u);
    // Its place follows creation, not activation: after the plain camera and before the later one.
    EXPECT_EQ(Camera::all(world)[1], hidden.get_component<Camera>());
}

// Data refers to component classes and their fields by name, so both have to be found by the
// strings used here.
TEST(CameraRegistry, EveryRigClassCanBeMadeFromData) {
    for (const char* name : {"Camera", "DollyTrack", "DollyCart", "VirtualCamera", "CameraDirector", "CameraShake"})
        EXPECT_NE(ComponentType::find(name), nullptr) << name;
    const ComponentType* cart = ComponentType::find("DollyCart");
    ASSERT_NE(cart, nullptr);
    EXPECT_NE(cart->find_field("track"), nullptr);
    EXPECT_NE(cart->find_field("speed"), nullptr);
}

}  // namespace
}  // namespace fh
