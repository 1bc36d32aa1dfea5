/*
 * Builds small scenes and checks what the physics world answers about them: rays, overlaps,
 * contact callbacks and the motion of bodies. The fixture gives each test its own world, with
 * helpers to place boxes, run frames at 60 a second and cast rays down. Queries are often made
 * straight after a transform changes, with no frame in between, so they also show that the physics
 * world picks up such moves by itself. The tests of forces and drag skip the frame loop and call
 * the fixed step directly, to know exactly how many steps have run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace fh {
namespace {

// Counts the contact callbacks its object receives.
struct ContactProbe : Component {
    int triggers = 0;
    int collisions = 0;
    // The collider of the latest trigger contact, null until there is one. It is not owned.
    Collider* other = nullptr;
    // A copy, because the callback's argument is only a reference and the test reads it after the
    // frames have run.
    Collision last;
    void on_trigger_enter(Collider& o) {
        ++triggers;
        other = &o;
    }
    void on_collision_enter(const Collision& c) {
        ++collisions;
        last = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world because members are initialised in order and this one is taken from
    // it.
    PhysicsWorld& physics = world.system<PhysicsWorld>();

    // Places a box by its world position, even under a parent, and by its full edge lengths: size
    // 1 at z = 5 has its near face at 4.5.
    GameObject& box(std::string name, vec3 at, vec3 size = vec3(1), int layer = 0, Transform* parent = nullptr) {
        GameObject& o = world.create_object(std::move(name), parent);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<BoxCollider>().set_size(size);
        return o;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame, so a product that falls just short of
        // 30 does not lose one.
        for (int i = 0, n = int(seconds * 60.f + 0.5f); i < n; ++i) world.step(1.f / 60.f);
    }
    std::optional<RaycastHit> ray_down(vec3 from, std::uint32_t mask = all_layers) {
        return physics.raycast(from, -axis::up, 100, mask);
    }
};

TEST_F(PhysicsTest, NearestHitWinsAndMaskedLayersAreSkipped) {
    GameObject& near8 = box("near", {0, 0, 5}, vec3(1), 8);
    GameObject& far0 = box("far", {0, 0, 10});
    box("behind", {0, 0, -5});
    // Clears bit 8 alone, so the mask lets through all layers but the near box's.
    const std::uint32_t gun_mask = ~(1u << 8);

    auto hit = physics.raycast({0, 0, 0}, axis::forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near8);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);

    hit = physics.raycast({0, 0, 0}, axis::forward, 100, gun_mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &far0);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

    // The far box begins at 9.5, half a unit past this reach.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, axis::forward, 9, gun_mask)) << "beyond the reach";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, axis::forward, 100, 0));

    const auto all = physics.raycast_all({0, 0, 0}, axis::forward, 100);
    // Two hits from three boxes: the third lies behind the origin. The checks below also need them
    // nearest first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object, &near8);
    EXPECT_EQ(all[1].object, &far0);
}

TEST_F(PhysicsTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    GameObject& zone = box("zone", {0, 0, 3});
    zone.get_component<BoxCollider>()->set_is_trigger(true);
    GameObject& wall = box("wall", {0, 0, 6});

    // Without further arguments a query counts triggers, so the zone hides the wall behind it.
    EXPECT_EQ(physics.raycast({0, 0, 0}, axis::forward)->object, &zone);
    EXPECT_EQ(physics.raycast({0, 0, 0}, axis::forward, PhysicsWorld::no_limit, all_layers, QueryTriggers::Ignore)->object,
              &wall);
}

TEST_F(PhysicsTest, HitBodyIsTheRigidBodysObject) {
    GameObject& creature = world.create_object("creature");
    creature.transform().set_position({0, 0, 10});
    creature.add_component<Rigidbody>().set_is_kinematic(true);
    GameObject& head = box("head", {0, 1, 10}, vec3(0.5f), 0, &creature.transform());
    GameObject& rock = box("rock", {3, 0, 10});

    auto hit = physics.raycast({0, 1, 0}, axis::forward);
    ASSERT_TRUE(hit);
    // A hit names two objects: the one that carries the collider, and the one whose rigid body
    // that collider belongs to.
    EXPECT_EQ(hit->object, &head);
    EXPECT_EQ(hit->body, &creature);
    EXPECT_EQ(hit->collider->attached_rigidbody(), creature.get_component<Rigidbody>());

    hit = physics.raycast({3, 0, 0}, axis::forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &rock) << "without a rigid body the collider's object is the body";

    // The child keeps its place on the body when the body moves.
    creature.transform().set_position({0, 0, 20});
    hit = physics.raycast({0, 1, 0}, axis::forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &head);
    // The head is half a unit deep and was carried along to z = 20, so its face is at 20 - 0.25.
    EXPECT_NEAR(hit->distance, 19.75f, 1e-2f);
}

TEST_F(PhysicsTest, MovedStaticColliderIsHitAtItsNewPlace) {
    GameObject& target = box("target", {0, 0, 5});
    ASSERT_TRUE(physics.raycast({0, 0, 0}, axis::forward));

    target.transform().set_position({10, 0, 5});
    // No frame has run since the move; the query itself has to see the new place and forget the
    // old one.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, axis::forward));
    auto hit = physics.raycast({10, 0, 0}, axis::forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &target);

    // A parent's move carries its children; a rescale grows the shape.
    GameObject& holder = world.create_object("holder");
    target.transform().set_parent(&holder.transform());
    holder.transform().set_position({0, 0, 10});
    // Reparenting kept the target at z = 5, and the holder's move of 10 takes it to 15, with its
    // face at 14.5.
    EXPECT_TRUE(physics.raycast({10, 0, 0}, axis::forward)->distance > 14);
    target.transform().set_local_scale(vec3(4));
    // Scaled by 4, the box reaches 2 from its centre: 15 - 2 = 13.
    EXPECT_NEAR(physics.raycast({10, 0, 0}, axis::forward)->distance, 13.f, 1e-3f);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakeNoPart) {
    GameObject& a = box("a", {0, 0, 5});
    BoxCollider& collider = *a.get_component<BoxCollider>();

    collider.set_enabled(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, axis::forward));
    collider.set_enabled(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, axis::forward));
    a.set_active(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, axis::forward));
    // Overlap queries leave out inactive objects just as rays do.
    EXPECT_TRUE(physics.overlap_box({0, 0, 5}, vec3(1)).empty());
    a.set_active(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, axis::forward));
}

TEST_F(PhysicsTest, TriggerFiresOnceOnFirstContact) {
    GameObject& bullet = world.create_object("bullet");
    bullet.add_component<SphereCollider>().set_radius(0.1f);
    bullet.get_component<SphereCollider>()->set_is_trigger(true);
    auto& bullet_probe = bullet.add_component<ContactProbe>();
    GameObject& target = box("target", {0, 0, 5}, vec3(2));
    auto& target_probe = target.add_component<ContactProbe>();

    // Moved by hand, as a projectile is, through the target and well past it.
    for (int i = 0; i < 120; ++i) {
        // Moves from 0 to 11.9 in steps of 0.1. The target spans 4 to 6, so the bullet stays in
        // touch for many frames, and only the first of them may count.
        bullet.transform().set_position({0, 0, float(i) * 0.1f});
        world.step(1.f / 60.f);
    }
    EXPECT_EQ(bullet_probe.triggers, 1);
    EXPECT_EQ(target_probe.triggers, 1);
    EXPECT_EQ(bullet_probe.other, target.get_component<Collider>());
    EXPECT_EQ(target_probe.other, bullet.get_component<Collider>());
    // A contact that involves a trigger reports no collision to either side.
    EXPECT_EQ(bullet_probe.collisions + target_probe.collisions, 0);

    // Leaving and coming back is a new contact.
    bullet.transform().set_position({0, 0, 5});
    run(0.5f);
    // Thirty frames at rest inside the target add one entry, not thirty.
    EXPECT_EQ(bullet_probe.triggers, 2);
}

TEST_F(PhysicsTest, DroppedBodyLandsOnTheGroundAndReportsTheCollision) {
    // One unit thick and centred at -0.5, so its top is at y = 0 and a unit box comes to rest with
    // its centre at 0.5.
    GameObject& ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& ground_probe = ground.add_component<ContactProbe>();
    GameObject& crate = world.create_object("crate");
    crate.transform().set_position({0, 3, 0});
    Rigidbody& body = crate.add_component<Rigidbody>();
    // Its collider is a child, as on a creature: the body's object hears of it too.
    GameObject& shell = box("shell", {0, 3, 0}, vec3(1), 0, &crate.transform());
    auto& crate_probe = crate.add_component<ContactProbe>();
    auto& shell_probe = shell.add_component<ContactProbe>();

    run(3);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(shell.transform().position().y, 0.5f, 0.05f);
    // The collider and the rigid body sit on different objects; each of the two hears of the
    // landing once.
    EXPECT_EQ(crate_probe.collisions, 1);
    EXPECT_EQ(shell_probe.collisions, 1);
    EXPECT_EQ(ground_probe.collisions, 1);
    // Each side is told about the other. The ground has no rigid body, so it stands for both
    // object and body here, while the ground's own report tells the shell from the crate.
    EXPECT_EQ(crate_probe.last.object, &ground);
    EXPECT_EQ(crate_probe.last.body, &ground);
    // The normal points towards the receiver: up for the crate, down for the ground.
    EXPECT_GT(crate_probe.last.normal.y, 0.9f);
    EXPECT_GT(crate_probe.last.relative_velocity.y, 5.f) << "the ground rises towards the falling crate";
    EXPECT_EQ(ground_probe.last.body, &crate);
    EXPECT_EQ(ground_probe.last.object, &shell);
    EXPECT_LT(ground_probe.last.normal.y, -0.9f);
    EXPECT_TRUE(body.is_sleeping()) << "resting bodies fall asleep";
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float after_call;  // velocity along x right after the call
        float after_step;  // and after one fixed step
    };
    // A push of 10 on a mass of 2. Force and Acceleration wait for the step and are scaled by its
    // 0.02 s, giving 0.1 with the mass and 0.2 without. Impulse and VelocityChange act at once and
    // do not grow with the step, giving 5 with the mass and 10 without.
    const Case cases[] = {
        {ForceMode::Force, 2, 0, 10 / 2.f * 0.02f},
        {ForceMode::Acceleration, 2, 0, 10 * 0.02f},
        {ForceMode::Impulse, 2, 5, 5},
        {ForceMode::VelocityChange, 2, 10, 10},
    };
    for (const Case& c : cases) {
        GameObject& o = world.create_object("puck");
        o.add_component<SphereCollider>();
        Rigidbody& rb = o.add_component<Rigidbody>();
        rb.set_mass(c.mass);
        rb.set_use_gravity(false);
        // No frame has run, so the new object is brought into the physics world by hand before it
        // is pushed.
        physics.sync_transforms();
        rb.add_force({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb.velocity().x, c.after_call, 1e-4f) << int(c.mode);
        physics.on_fixed_step(0.02f);
        EXPECT_NEAR(rb.velocity().x, c.after_step, 1e-4f) << int(c.mode);
        // The pucks are all created at the same place; one left behind would be in contact with
        // the next.
        world.destroy_now(o);
    }
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheVelocityEveryFixedStep) {
    // Each step keeps 1 / (1 + drag * 0.02) of the velocity: after one second of steps,
    // (1 + drag * 0.02)^-50 of it.
    struct Case {
        float drag, angular_drag;
    };
    // A drag of 0.5 keeps 1.01^-50, about 0.61, so 10 falls to about 6.1. A drag of 2 keeps about
    // 0.14. Zero drag must leave both velocities as they were.
    for (const Case c : {Case{0.5f, 0.05f}, Case{2, 1}, Case{0, 0}}) {
        GameObject& o = world.create_object("puck");
        o.add_component<SphereCollider>();
        Rigidbody& rb = o.add_component<Rigidbody>();
        rb.set_use_gravity(false);
        rb.set_drag(c.drag);
        rb.set_angular_drag(c.angular_drag);
        physics.sync_transforms();
        rb.set_velocity({10, 0, 0});
        rb.set_angular_velocity({0, 5, 0});
        for (int i = 0; i < 50; ++i) physics.on_fixed_step(0.02f);
        EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 + 0.02f * c.drag, -50.f), 0.02f) << c.drag;
        EXPECT_NEAR(rb.angular_velocity().y, 5 * std::pow(1 + 0.02f * c.angular_drag, -50.f), 0.01f) << c.angular_drag;
        world.destroy_now(o);
    }
}

TEST_F(PhysicsTest, RigidBodySwitchesAndConstraints) {
    GameObject& o = world.create_object("ball");
    o.transform().set_position({0, 10, 0});
    o.add_component<SphereCollider>();
    Rigidbody& rb = o.add_component<Rigidbody>();

    rb.set_use_gravity(false);
    run(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.f);

    rb.set_use_gravity(true);
    // Gravity is back on, so only the kinematic switch can be holding the ball up.
    rb.set_is_kinematic(true);
    run(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.f) << "kinematic bodies stay where their transform is";

    rb.set_is_kinematic(false);
    rb.set_freeze_rotation(true);
    // Would set the ball spinning at once if its rotation were not frozen.
    rb.add_torque({0, 50, 0}, ForceMode::VelocityChange);
    rb.add_relative_force({0, 0, 3}, ForceMode::VelocityChange);
    run(0.5f);
    EXPECT_LT(o.transform().position().y, 9.f);
    // The force is given in the body's own axes. As the ball has not turned, its z is the world's,
    // and 3 a second for half a second makes 1.5.
    EXPECT_NEAR(o.transform().position().z, 1.5f, 0.05f);
    EXPECT_NEAR(glm::length(rb.angular_velocity()), 0.f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapBoxFindsTouchingCollidersOnTheMask) {
    GameObject& a = box("a", {0, 0, 0});
    GameObject& b = box("b", {1.4f, 0, 0}, vec3(1), 8);
    box("far", {5, 0, 0});

    auto found = physics.overlap_box({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The second argument holds half extents: the box spans 0 to 1 in x, touching a, which ends at
    // 0.5, and b, which begins at 0.9.
    EXPECT_EQ(found.size(), 2u);
    found = physics.overlap_box({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, identity_rotation, ~layer_bit(8));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->game_object(), &a);
    // A thin box beside a reaches it only when turned.
    EXPECT_TRUE(physics.overlap_box({-0.9f, 0, 0}, {0.1f, 0.1f, 0.6f}).empty());
    // Turned by 45 degrees, its corner reaches (0.1 + 0.6) * 0.707, about 0.495, from its centre.
    // That is x = -0.405, inside a.
    found = physics.overlap_box({-0.9f, 0, 0}, {0.1f, 0.1f, 0.6f}, euler(0, 45, 0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->game_object(), &a);
    EXPECT_EQ(physics.overlap_sphere({1.4f, 0, 0}, 0.1f).front()->game_object().name(), b.name());
}

TEST_F(PhysicsTest, MeshTerrainAndCapsuleShapes) {
    GameObject& floor = world.create_object("floor");
    floor.transform().set_position({0, 1, 0});
    // The plane is centred on its object and spans -2 to 2 each way, so the ray at (1, 1) meets it
    // and the one at (3, 3) does not.
    floor.add_component<MeshCollider>().set_plane({4, 4});
    auto hit = ray_down({1, 5, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &floor);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-3f);
    EXPECT_FALSE(ray_down({3, 5, 3})) << "outside the plane";

    // A ramp from height 0 at x = 0 to 4 at x = 10, corner at (20, 0, 0).
    GameObject& hill = world.create_object("hill");
    hill.transform().set_position({20, 0, 0});
    auto& terrain = hill.add_component<TerrainCollider>();
    // Three rows of three samples, x running fastest, each a fraction of the height of 4. The
    // samples are 5 apart.
    terrain.set_heights(3, {10, 4, 10}, {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1});
    hit = ray_down({27.5f, 10, 5});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &hill);
    // The ray comes down 7.5 in from the corner: 7.5 / 10 * 4 = 3. The direct height query must
    // agree.
    EXPECT_NEAR(hit->point.y, 3.f, 1e-3f);
    EXPECT_NEAR(terrain.height_at({27.5f, 0, 5}), 3.f, 1e-4f);

    GameObject& pole = world.create_object("pole");
    pole.transform().set_position({-10, 0, 0});
    auto& capsule = pole.add_component<CapsuleCollider>();
    capsule.set_radius(0.5f);
    capsule.set_height(4);
    // The height of 4 includes the round caps, so the top is 2 above the centre.
    EXPECT_NEAR(ray_down({-10, 10, 0})->point.y, 2.f, 1e-2f);
    // Lays the capsule along x. Its top is then one radius up, and its near end is at -10 - 2 =
    // -12.
    capsule.set_direction(0);
    EXPECT_NEAR(ray_down({-10, 10, 0})->point.y, 0.5f, 1e-2f);
    EXPECT_NEAR(physics.raycast({-15, 0, 0}, axis::right)->point.x, -12.f, 1e-2f);
}

}  // namespace
}  // namespace fh
