// The last shot's film on small stages: which bullet rig a distance gets, how fast its cart
// runs, the order of the time scales, a target rig refused by an excluded layer, and the
// golden bullet (the real template) striking what it was aimed at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/camera_director.h"
#include "engine/camera/dolly_cart.h"
#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/object_template.h"
#include "engine/scene/template_cache.h"
#include "engine/visual/renderer.h"
#include "level/time_scale_controller.h"
#include "weapon/bullet.h"
#include "weapon/bullet_time_controller.h"
#include "weapon/camera_cart_controller.h"
#include "weapon/golden_effect_controller.h"

namespace fh {
namespace {

using json = nlohmann::json;

// Stands in for what a golden bullet may strike.
struct StrikeProbe : Component {
    // Damage amounts in the order they arrive. The golden bullet test compares the count with the
    // number of strikes it expects.
    std::vector<float> hits;
    void damage_is(float d) { hits.push_back(d); }
    // Publishes damage_is under its name. No test calls it directly, so hits fills through calls
    // made by that name and would stay empty if the name changed.
    static void bind(Binding<StrikeProbe>& b) { b.op<&StrikeProbe::damage_is>("damage_is"); }
};
FH_REGISTER_COMPONENT(StrikeProbe);

// Wraps JSON built in the test as a shared, read-only template, so a rig needs no template file on
// disk. The root is taken by value and moved in.
TemplateRef inline_template(const std::string& name, json root) {
    return std::make_shared<const ObjectTemplate>("templates/test/" + name, std::move(root));
}

// A straight track along +z, `length` long.
TemplateRef bullet_track(const std::string& name, float length) {
    // The path handed to the controller is the track's own root, so the object name and that path
    // must change together.
    return inline_template(name, {{"name", name},
                                  {"position", {1, 0, 0}},
                                  {"components",
                                   {{{"type", "DollyTrack"}, {"fields", {{"waypoints", {{0, 0, 0}, {0, 0, length}}}}}},
                                    {{"type", "RailcamBulletPathController"}, {"fields", {{"path", "/" + name}}}}}}});
}

// A track beside the creature, `side` units to its right (to its left when negative).
TemplateRef target_track(const std::string& name, std::vector<int> excluded, float side = 3) {
    // The controller gets the same root for its path and its box, because the track and the
    // collider sit on one object.
    const std::string root = "/" + name;
    // The box is disabled and still marks out the room the rig needs: with centre (0, 1, 0) and
    // size (8, 2, 8) it spans x and z from -4 to 4 and y from 0 to 2 around the root.
    return inline_template(
        name, {{"name", name},
               {"components",
                {{{"type", "DollyTrack"}, {"fields", {{"waypoints", {{side, 1.f, -3.f}, {side, 1.f, 3.f}}}}}},
                 {{"type", "BoxCollider"}, {"enabled", false}, {"fields", {{"center", {0, 1, 0}}, {"size", {8, 2, 8}}}}},
                 {{"type", "RailcamEnemyPathController"},
                  {"fields", {{"path", root}, {"boxCollider", root}, {"excludedMasks", excluded}}}}}}});
}

// The speed of 7 is a placeholder. The cart speed test expects 20, so a cart left at its template
// value would fail there. The camera sits on a child and travels with the cart.
TemplateRef cart(const std::string& name) {
    return inline_template(name, {{"name", name},
                                  {"components",
                                   {{{"type", "DollyCart"}, {"fields", {{"speed", 7}}}},
                                    {{"type", "CameraCartController"}}}},
                                  {"children", {{{"name", "view"}, {"components", {{{"type", "VirtualCamera"}}}}}}}});
}

// Builds a small stage in a bare world and records what the film does to it. A test calls stage(),
// then fire(), then steps the world, and reads the outcome from scales and views, which the trace
// listener fills in the order the events happen.
class LastShot : public ::testing::Test {
protected:
    void SetUp() override {
        // State such as is_golden_bullet belongs to the process and outlives a World, so it is
        // cleared before and after a test to keep one from leaking into the next.
        reset_process_statics();
        world.system<Trace>().listen([this](std::string_view name, std::initializer_list<TraceField> fields) {
            // The field must hold a double, so the expected lists are doubles too and values that
            // began as floats, such as 0.1, are compared with a tolerance.
            if (name == "time_scale") scales.push_back(std::get<double>(*find_field(fields, "value")));
            if (name == "camera") views.push_back(std::get<std::string>(*find_field(fields, "view")));
        });
    }
    void TearDown() override { reset_process_statics(); }

    // Tests fill this by position, as in {bullets, targets, 20, 1}, so the order of the fields
    // matters. cut is the distance at which the view changes to the target, and hold is how long
    // the closing camera lasts.
    struct Rig {
        std::vector<BulletTrackingSetup> bullet;
        std::vector<TargetTrackingSetup> target;
        float cut = 3;
        float hold = 1;
    };

    // Sets target as a side effect, so it has to run before fire(). Objects and fields are all set
    // up between begin_batch and end_batch; new setup belongs inside that pair.
    BulletTimeController& stage(const Rig& rig) {
        world.begin_batch();
        GameObject& o = world.create_object("bullet_time");
        o.add_component<TimeScaleController>().slowTimeScale = 0.1f;
        GameObject& brain = world.create_object("camera_brain", &o.transform());
        // Starts switched off, so an active brain later proves that the controller turned it on
        // for the film.
        brain.set_active(false);
        auto& c = o.add_component<BulletTimeController>();
        c.cameraBrain = &brain.add_component<CameraDirector>();
        c.bulletTackingSetup = rig.bullet;
        c.enemyTrackingSetup = rig.target;
        c.distanceToChangeCamera = rig.cut;
        c.finishingCameraDuration = rig.hold;
        target = &world.create_object("creature");
        target->transform().set_position({0, 0, 0});
        world.end_batch();
        return c;
    }

    // A bullet `d` units short of the creature, flying at it.
    Bullet& fire(BulletTimeController& c, float d, float force) {
        // The creature stands at the origin, so placing the bullet at z = -d makes the distance
        // exactly d.
        GameObject& o = world.create_object("bullet");
        o.transform().set_position({0, 0, -d});
        auto& b = o.add_component<Bullet>();
        // The launch comes first, so the sequence starts with a bullet already in flight at a
        // known speed, which the cart's speed depends on.
        b.Launch(force, target->transform(), target->transform().position());
        c.StartSequence(&b, target->transform().position());
        return b;
    }

    void run(float seconds) {
        // Adding a half rounds to the nearest whole step: 0.1 seconds gives 6 steps, even if the
        // float product falls slightly under 6. These are real seconds; slow motion makes less
        // game time pass in them.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.step(1.f / 60.f);
    }

    static BulletTrackingSetup band(TemplateRef track, float lo, float hi) {
        BulletTrackingSetup s;
        s.avaliableTrack = std::move(track);
        s.avaliableDolly = cart("cart");
        s.minDistance = lo;
        s.maxDistance = hi;
        return s;
    }

    World world;
    GameObject* target = nullptr;
    // Both lists grow across the whole test, so tests that loop over cases clear the ones they
    // check before each new film.
    std::vector<double> scales;
    std::vector<std::string> views;
};

TEST_F(LastShot, ABulletRigSuitsOnlyDistancesStrictlyInsideItsBand) {
    struct Case {
        float distance;
        const char* track;  // the rig used, or null
    };
    // At 50 neither band fits, since 50 is the upper limit of one and the lower limit of the
    // other. 200 fails on the far band's upper limit, while 49.5, 50.5 and 199 fall inside a band.
    for (const Case& k : {Case{49.5f, "near"}, Case{50, nullptr}, Case{50.5f, "far"}, Case{200, nullptr},
                          Case{199, "far"}}) {
        SCOPED_TRACE(k.distance);
        scales.clear();
        BulletTimeController& c = stage({{band(bullet_track("near", 10), 0, 50), band(bullet_track("far", 10), 50, 200)}, {}});
        Bullet& b = fire(c, k.distance, 60);
        if (!k.track) {
            EXPECT_FALSE(c.running());
            EXPECT_FALSE(c.cameraBrain->game_object().active_self()) << "no camera";
            EXPECT_TRUE(scales.empty()) << "no slow motion";
        } else {
            ASSERT_TRUE(c.running());
            EXPECT_EQ(c.trackInstance->game_object().name(), std::string(k.track) + "(Clone)");
            EXPECT_EQ(c.trackInstance->transform().parent(), &b.transform()) << "the track rides with the bullet";
            EXPECT_TRUE(c.cameraBrain->game_object().active_self());
        }
        // Removed at once, because the next case builds objects with the same names in the same
        // world.
        world.destroy_now(b.game_object());
        world.destroy_now(c.game_object());
        world.destroy_now(*target);
    }
}

TEST_F(LastShot, TheCartCoversItsTrackWhileTheBulletCoversTheDistance) {
    BulletTimeController& c = stage({{band(bullet_track("thirty", 30), 0, 200)}, {}});
    fire(c, 90, 60);
    ASSERT_TRUE(c.dollyInstance);
    // At a force of 60 the bullet needs 90 / 60 = 1.5 seconds to arrive, and a cart covering 30
    // units in that time runs at 30 / 1.5 = 20.
    EXPECT_NEAR(c.dollyInstance->cart->speed, 20.f, 1e-3f);
    EXPECT_EQ(c.dollyInstance->cart->track.get(), c.trackInstance.get());
}

TEST_F(LastShot, ACutBeforeTheSpeedStepSlowsFirstAndTheFinishAlwaysEndsAtOne) {
    struct Case {
        float hold;
        std::vector<double> expected;
    };
    // The speed step waits half a second of game time; after the cut to 0.1 that is five real
    // seconds, so a short hold ends the film first and the step must not slow the game after it.
    for (const Case& k : {Case{6, {0.5, 0.1, 0.8, 1}}, Case{1, {0.5, 0.1, 1}}}) {
        SCOPED_TRACE(k.hold);
        scales.clear();
        // The cut distance of 20 is more than the 10 units the bullet starts from, so the change
        // to the target camera is due from the start, ahead of the speed step.
        BulletTimeController& c =
            stage({{band(bullet_track("near", 10), 0, 50)}, {{target_track("side", {}), cart("cart")}}, 20, k.hold});
        // Kept as a reference that can turn null, because the film destroys the bullet and a plain
        // C++ reference would dangle by the time it is checked.
        const ObjectRef bullet = fire(c, 10, 60).game_object().ref();
        // Eight seconds outlast the longer hold of 6, so both films have ended when the list is
        // read.
        run(8);
        EXPECT_EQ(scales.size(), k.expected.size());
        // Stops at the shorter list, so a missing or extra change is reported by the size check
        // above without reading past the end.
        for (std::size_t i = 0; i < std::min(scales.size(), k.expected.size()); ++i)
            EXPECT_NEAR(scales[i], k.expected[i], 1e-6) << "change " << i;
        EXPECT_FLOAT_EQ(world.time().scale, 1.f);
        EXPECT_FALSE(c.running());
        EXPECT_FALSE(bullet.get()) << "the film removes its bullet";
        world.destroy_now(c.game_object());
        world.destroy_now(*target);
        run(0.1f);
    }
}

TEST_F(LastShot, ATargetRigTouchingAnExcludedLayerIsRefusedAndTheFilmStillEnds) {
    std::vector<std::string> log;
    LogSink sink([&](std::string_view line) { log.emplace_back(line); });
    BulletTimeController& c =
        stage({{band(bullet_track("near", 10), 0, 50)}, {{target_track("side", {8}), cart("cart")}}, 20, 1});
    // Its centre at (2, 1, 1) lies within the rig's box, and its layer 8 is the one the rig
    // excludes.
    GameObject& bush = world.create_object("bush");
    bush.set_layer(8);
    bush.transform().set_position({2, 1, 1});
    bush.add_component<BoxCollider>();
    fire(c, 10, 60);
    run(2);
    EXPECT_EQ(views, (std::vector<std::string>{"bullet", "player"})) << "no target camera";
    // This looks for a whole log line equal to the name of the object in the way, not for a line
    // containing it.
    EXPECT_NE(std::find(log.begin(), log.end(), "bush"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "not free"), log.end());
    EXPECT_FLOAT_EQ(world.time().scale, 1.f);
}

TEST_F(LastShot, TheClosingCameraTakesOnlyARigThatSeesTheCreaturePastTheRockBesideIt) {
    // Neither rig excludes a layer, so the rock cannot rule one out that way; what separates them
    // is the view of the creature.
    const std::vector<TargetTrackingSetup> sides{{target_track("right", {}), cart("cart")},
                                                 {target_track("left", {}, -3), cart("cart")}};
    BulletTimeController& c = stage({{band(bullet_track("near", 10), 0, 50)}, sides, 20, 1});
    GameObject& rock = world.create_object("rock");
    rock.transform().set_position({1.5f, 0.5f, 0});
    // The rock fills x from 1 to 2 and y from 0 to 1. A line from the right track at (3, 1, 0) to
    // the creature at the origin passes x = 2 at a height of about 0.67, so it is blocked. The
    // left side is open.
    rock.add_component<BoxCollider>().set_size(vec3(1, 1, 6));  // between the right track and the creature
    // A single shot could land on the left rig by luck; four in a row make a wrong choice more
    // likely to show. The same controller has to start afresh after each film.
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        views.clear();
        bool right = false, left = false;
        fire(c, 10, 60);
        for (int i = 0; i < 120; ++i) {
            // Looked up before every step, because the rig is a passing clone and may be gone once
            // the film is over.
            right = right || world.find("/right(Clone)");
            left = left || world.find("/left(Clone)");
            world.step(1.f / 60.f);
        }
        EXPECT_FALSE(right) << "the rock would fill the picture";
        EXPECT_TRUE(left);
        EXPECT_EQ(views, (std::vector<std::string>{"bullet", "target", "player"}));
    }
}

// A target removed on the way (a corpse goes a few seconds after its death) takes no hit, and
// the film still ends with play given back.
TEST_F(LastShot, TheGoldenBulletStrikesOnlyWhatIsTaggedAsAnEnemyAndTheCameraComesHome) {
    struct Case {
        const char* tag;
        std::size_t hits;
        bool gone_on_the_way = false;
    };
    for (const Case& k : {Case{"Enemy", 0}, Case{"enemy_soldier", 1}, Case{"enemy_soldier", 0, true}}) {
        SCOPED_TRACE(std::string(k.tag) + (k.gone_on_the_way ? ", gone on the way" : ""));
        LogCapture log;
        scales.clear();
        views.clear();
        GameObject& player = world.create_object("player");
        player.set_tag("Player");
        GameObject& body = world.create_object("body");
        body.set_tag(k.tag);
        body.transform().set_position({0, 1, 60});
        auto& probe = body.add_component<StrikeProbe>();
        GameObject& golden = world.instantiate(*world.system<TemplateCache>().load("templates/weapons/golden_bullet"),
                                               vec3(0.2f, 1.5f, 0.5f), identity_rotation);
        // Checked before any message or step, so creating the bullet must itself raise the flag
        // and halve the time scale.
        EXPECT_TRUE(golden_effect_controller::is_golden_bullet);
        EXPECT_FLOAT_EQ(world.time().scale, 0.5f);
        golden.send_message("set_final_target", body.transform().position());
        golden.send_message("set_final_gb", body.ref());
        const ObjectRef camera = world.find("/golden_bullet(Clone)/follow_camera")->ref();
        float last_distance = 0;
        std::size_t hits = 0;
        const ObjectRef target = body.ref();
        // Runs until the camera removes itself, with a limit of 1200 frames so that a film that
        // fails to end fails the test instead of hanging it.
        for (int i = 0; i < 60 * 20 && camera.get(); ++i) {
            // Measured before the step, so the value left after the loop is the distance at the
            // start of the frame in which the camera went.
            last_distance = distance(camera->transform().position(), player.transform().position());
            if (k.gone_on_the_way && i == 30) world.destroy(body);
            // The count is copied out while the body lives, because probe is a reference into it
            // and must not be read once the body is destroyed.
            if (GameObject* b = target.get(); b && !b->pending_destroy()) hits = probe.hits.size();
            world.step(1.f / 60.f);
        }
        EXPECT_EQ(hits, k.hits);
        EXPECT_FALSE(log.contains("cannot play")) << "the golden bullet's sounds play";
        EXPECT_FALSE(camera.get()) << "the camera removes itself";
        EXPECT_GE(last_distance, 5.f) << "it ends in the first frame within 5 units, not before";
        // One step at 300 units a second covers 5 units, so the last distance measured must lie
        // from 5 up to, but not including, 10.
        EXPECT_LT(last_distance, 5.f + 300.f / 60.f);
        EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
        EXPECT_FLOAT_EQ(world.time().scale, 1.f);
        // An assertion that stops the test, since the second to last entry is indexed below. Three
        // is the least that holds the start, a slower flight and the return to 1.
        ASSERT_GE(scales.size(), 3u);
        EXPECT_DOUBLE_EQ(scales.front(), 0.5);
        EXPECT_LT(scales[scales.size() - 2], 0.5) << "the world slowed during the flight";
        EXPECT_DOUBLE_EQ(scales.back(), 1.0);
        EXPECT_EQ(views, (std::vector<std::string>{"bullet", "return", "player"}));
        world.destroy_now(player);
        if (GameObject* b = target.get()) world.destroy_now(*b);
        world.step(1.f / 60.f);
    }
}

TEST_F(LastShot, TheGoldenGlowRisesFromInvisibleToHalf) {
    GameObject& golden = world.instantiate(*world.system<TemplateCache>().load("templates/weapons/golden_bullet"),
                                           vec3(0), identity_rotation);
    // Gives a point to fly to and no object to strike, which is enough to start the glow.
    golden.send_message("set_final_target", vec3(0, 0, 400));
    Renderer* glow = world.find("/golden_bullet(Clone)/glow")->get_component<Renderer>();
    EXPECT_FLOAT_EQ(glow->drawn_material().get_color("_TintColor").a, 0.f);
    run(0.2f);
    // Sampled after 12 steps, to catch the fade partway: a glow that jumped straight to its final
    // value would fail the upper check.
    const float rising = glow->drawn_material().get_color("_TintColor").a;
    EXPECT_GT(rising, 0.f);
    EXPECT_LT(rising, 0.5f);
    run(3);
    EXPECT_NEAR(glow->drawn_material().get_color("_TintColor").a, 0.5f, 0.02f);
}

}  // namespace
}  // namespace fh
