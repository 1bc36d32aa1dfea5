#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/legacy_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/process_static.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object_template.h"
#include "engine/services/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/array_start_pos.h"
#include "level/game_data.h"
#include "level/in_game_gui.h"
#include "weapon/clip_size_manager.h"
#include "weapon/continous_clicked.h"
#include "weapon/fps_controller.h"
#include "weapon/fps_input_controller.h"
#include "weapon/gun.h"
#include "weapon/gun_handdle.h"

namespace fh {

// Stands in for a creature root: records the hits and alarms it receives.
struct ShotTarget : Component {
    // One entry per hit, so a test can tell a single hit of 50 from two hits or none.
    std::vector<float> hits;
    int alarms = 0;
    void damage_is(float d) { hits.push_back(d); }
    void start_shooting() { ++alarms; }
    // Messages find these methods by the quoted names, so the strings have to match what the
    // sender uses; the C++ names are free.
    static void bind(Binding<ShotTarget>& b) {
        b.op<&ShotTarget::damage_is>("damage_is").op<&ShotTarget::start_shooting>("start_shooting");
    }
};

// Stands in for the voice player.
struct VoiceListener : Component {
    // Holds the message names in order of arrival. The shot cases compare the whole list, so a
    // head shot has to announce itself before the "spotted" line.
    std::vector<std::string> heard;
    void dont_waste() { heard.push_back("play_dont_waste_bulet"); }
    void head_shot() { heard.push_back("play_head_shot"); }
    void spotted() { heard.push_back("play_you_spotted"); }
    static void bind(Binding<VoiceListener>& b) {
        b.op<&VoiceListener::dont_waste>("play_dont_waste_bulet")
            .op<&VoiceListener::head_shot>("play_head_shot")
            .op<&VoiceListener::spotted>("play_you_spotted");
    }
};

// Stands in for the golden-bullet effect.
struct GoldenEffectProbe : Component {
    // Empty until the effect is given a target, which keeps "never told" apart from a target at
    // the origin.
    std::optional<vec3> target;
    ObjectRef body;
    void set_final_target(vec3 p) { target = p; }
    void set_final_gb(GameObject* o) { body = o; }
    static void bind(Binding<GoldenEffectProbe>& b) {
        b.op<&GoldenEffectProbe::set_final_target>("set_final_target")
            .op<&GoldenEffectProbe::set_final_gb>("set_final_gb");
    }
};
FH_REGISTER_COMPONENT(GoldenEffectProbe);

namespace {

using json = nlohmann::json;

// One "shot" event. The fields stay TraceValue rather than plain types because damage is null when
// the shot hurts nobody, and that null is compared too.
struct ShotRecord {
    double t;
    TraceValue object, tag, body, damage;
};

AnimationClip clip(std::string name, float length, bool loop = false) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    return c;
}

// Builds a template from literal JSON text, with `path` passed along as its name. Malformed text
// throws from json::parse.
TemplateRef make_template(const char* path, const char* doc) {
    return std::make_shared<const ObjectTemplate>(path, json::parse(doc));
}

// A player at the origin looking along +Z through the main camera, holding one bolt-action
// rifle (a second gun on request), with a HUD canvas. Fields may be changed before the first
// frame, when everything starts.
struct Rig {
    // Members are built in the order they are declared, and the references below are initialised
    // from this world, so it has to stay first. make_canvas() runs as one of those initialisers
    // and may use only what stands above it.
    World world;
    Input& input = world.system<Input>();
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    GameObject& canvas = make_canvas();
    GameObject& camera_obj = world.create_object("Main Camera");
    Camera& camera = camera_obj.add_component<Camera>();
    GameObject& player = world.create_object("player");
    GunHanddle& holder = player.add_component<GunHanddle>();
    GameObject& aim_obj = world.create_object("aim", &player.transform());
    FPSController& aim = aim_obj.add_component<FPSController>();
    GameObject& rifle = world.create_object("rifle", &aim_obj.transform());
    LegacyAnimation& anim = rifle.add_component<LegacyAnimation>();
    AudioSource& audio = rifle.add_component<AudioSource>();
    Gun& gun = rifle.add_component<Gun>();
    std::vector<ShotRecord> shots;

    explicit Rig(int selected_weapon = 0) {
        // Statics such as Gun::Zooming outlive a world. Clearing them here and in the destructor
        // keeps one case from starting with the scope state of the one before.
        reset_process_statics();
        // Stored before the first frame, because the holder picks its gun from this number when it
        // starts.
        world.system<PrefStore>().set_int("weapon_sel_1", selected_weapon);
        world.system<PrefStore>().set_int("FirstLevelTut", 1);
        camera_obj.set_tag("MainCamera");
        player.set_tag("Player");
        player.add_component<FPSInputController>();
        holder.FPScamera = &camera;
        for (auto c : {clip("Idle", 1, true), clip("Shoot", 0.3f), clip("Reload", 1), clip("Bolt", 1)})
            anim.add_clip(c);
        // The listener captures `this` and the members are references into this world, so a Rig
        // must not be copied or moved.
        world.system<Trace>().listen([this](std::string_view ev, std::initializer_list<TraceField> f) {
            if (ev != "shot") return;
            // The four look-ups are dereferenced without a check, so a "shot" event has to carry
            // all four fields, with null as the value where there is nothing to report.
            shots.push_back({world.time().now, *find_field(f, "object"), *find_field(f, "tag"),
                             *find_field(f, "body"), *find_field(f, "damage")});
        });
    }
    ~Rig() { reset_process_statics(); }

    GameObject& make_canvas() {
        world.system<Screen>().set_size(1280, 720);
        GameObject& o = world.create_object("Canvas");
        o.add_component<Canvas>();
        o.add_component<RectTransform>();
        return o;
    }
    // Places a widget by its lower-left corner: anchors and pivot are all zero, so `at` is that
    // corner. A button at {1100, 100} of size {120, 120} therefore has its middle at {1160, 160},
    // where the fire test puts its finger.
    template <class W>
    W& widget(const std::string& name, vec2 at, vec2 size) {
        GameObject& o = world.create_object(name, &canvas.transform());
        auto& rect = o.add_component<RectTransform>();
        rect.anchor_min = rect.anchor_max = rect.pivot = vec2(0);
        rect.anchored_position = at;
        rect.size_delta = size;
        // W may be Image itself, in which case the one added here is returned below instead of
        // adding a second.
        if (!o.get_component<Image>()) o.add_component<Image>();
        if constexpr (std::is_same_v<W, Image>)
            return *o.get_component<Image>();
        else
            return o.add_component<W>();
    }

    // A box in the line of fire; with `rigid`, it is its own (kinematic) physics body.
    GameObject& box(const std::string& name, float z, const char* tag = "", Transform* parent = nullptr,
                    bool rigid = false) {
        GameObject& o = world.create_object(name, parent);
        o.transform().set_position({0, 0, z});
        if (*tag) o.set_tag(tag);
        // A rigid box gets a body but no collider of its own; its shape has to come from a child,
        // as in creature().
        if (rigid) o.add_component<Rigidbody>().set_is_kinematic(true);
        else o.add_component<BoxCollider>();
        return o;
    }
    // A creature root tagged "enemy_soldier" with a body (tagged `body_tag`, a physics body)
    // whose collider object carries `collider_tag`.
    ShotTarget& creature(const char* body_tag, const char* collider_tag, float z = 10) {
        // Builds three levels, /lion/bone/collider, all at the same z. The root carries the
        // creature tag and the ShotTarget, the bone is the physics body and the leaf is what the
        // ray strikes, so a test can tag body and collider apart. An empty tag string leaves that
        // object untagged.
        GameObject& root = world.create_object("lion");
        root.set_tag("enemy_soldier");
        root.transform().set_position({0, 0, z});
        GameObject& body = box("bone", z, body_tag, &root.transform(), true);
        box("collider", z, collider_tag, &body.transform());
        return root.add_component<ShotTarget>();
    }
    // A creature whose root is its own body and collider, as most creature templates are.
    ShotTarget& simple_creature(float z) {
        GameObject& root = box("lion", z, "enemy_soldier");
        return root.add_component<ShotTarget>();
    }
    // Off to the side, so falling cases stay out of the line of fire.
    GameObject& ejector() {
        GameObject& o = world.create_object("ejector", &rifle.transform());
        o.transform().set_local_position({3, 0, 0});
        return o;
    }
    VoiceListener& voice() {
        GameObject& o = world.create_object("voice");
        o.set_tag("interactive_sound");
        return o.add_component<VoiceListener>();
    }

    void run(float seconds) {
        // Rounds to the nearest whole frame: 0.1 s is 6 frames and 0.75 s is 45. Plain truncation
        // could lose a frame when the float product falls just under a whole number.
        for (int i = 0, n = int(seconds * 60.f + 0.5f); i < n; ++i) world.step(1 / 60.f);
    }
    // Counts by the tag that shell_template() gives its objects, so it stays 0 in a rig whose gun
    // has no Shell.
    int shells() const { return static_cast<int>(world.count_with_tag("shell_case")); }
};

TemplateRef shell_template() {
    return make_template("templates/test/shell",
                         R"({"name": "shell", "tag": "shell_case",
                             "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
}

// ---- rate of fire ----------------------------------------------------------------------

TEST(GunFire, HeldFireButtonFiresOncePerCooldownOnABoltActionAndPerFireRateOnASemiAuto) {
    struct Case {
        bool semi_auto;
        double interval;
    };
    for (const Case c : {Case{false, 0.8}, Case{true, 0.2}}) {
        SCOPED_TRACE(c.semi_auto ? "semi-auto" : "bolt action");
        Rig rig;
        rig.gun.SemiAuto = c.semi_auto;
        Button& fire = rig.widget<Button>("fire", {1100, 100}, {120, 120});
        fire.game_object().add_component<continous_clicked>();
        // The finger is never lifted, so the shots after the first come from holding the button
        // and not from new presses.
        rig.input.touch_down(0, {1160, 160});
        rig.run(2.5f);

        // In 2.5 s the slower gun has room for shots at about 0, 0.8, 1.6 and 2.4 s; three are
        // enough for two gaps.
        ASSERT_GE(rig.shots.size(), 3u);
        for (std::size_t i = 1; i < rig.shots.size(); ++i) {
            const double gap = rig.shots[i].t - rig.shots[i - 1].t;
            EXPECT_GE(gap, c.interval - 1e-6);
            // A cooldown ends between frames, so a shot may come late but never early. The
            // allowance of 2.5 frames puts the bolt action's gap between 0.8 and about 0.842 s.
            EXPECT_LT(gap, c.interval + 2.5 / 60);
        }
    }
}

// ---- the state machine ------------------------------------------------------------------

TEST(GunFire, StateMachineCycles) {
    // `arrange` runs before the first frame and `act` half a second later; after `seconds` more
    // the five numbers are compared. State 0 is the resting state that a finished cycle returns
    // to. Values that `arrange` leaves alone keep the gun's own: 999 ready, 30 in the magazine, 90
    // in the pack and infinite ammunition.
    struct Case {
        const char* name;
        std::function<void(Gun&)> arrange;
        std::function<void(Rig&)> act;
        float seconds;
        int state, ammo_in, clip, pack, shells;
    };
    const auto shoot = [](Rig& r) { r.gun.Shoot(); };
    const auto reload = [](Rig& r) { r.gun.Reload(); };
    // A reload replaces the magazine instead of topping it up: with 3 left and 50 in the pack it
    // ends at 30 and 20, and with 20 in the pack at 20 and 0, so the old 3 do not count. Infinite
    // ammunition spares the pack, yet an empty pack still blocks the reload, and the shot tried
    // afterwards leaves AmmoIn at 5. The self-reloading case is caught in mid-cycle: 30 of the 40
    // have left the pack and one has left the magazine, but the chamber still reads 0.
    const std::vector<Case> cases = {
        {"the last ready cartridge runs the bolt", [](Gun& g) { g.AmmoIn = 1; }, shoot, 3, 0, 999, 29, 90, 1},
        {"a reload fills the magazine from the pack",
         [](Gun& g) { g.AmmoIn = 5, g.Clip = 3, g.AmmoPack = 50, g.InfinityAmmo = false; }, reload, 2, 0, 5, 30, 20, 0},
        {"a short pack goes into the magazine whole",
         [](Gun& g) { g.AmmoIn = 5, g.Clip = 3, g.AmmoPack = 20, g.InfinityAmmo = false; }, reload, 2, 0, 5, 20, 0, 0},
        {"infinite ammunition keeps the pack", [](Gun& g) { g.AmmoIn = 5, g.Clip = 3; }, reload, 2, 0, 5, 30, 90, 0},
        {"an empty pack never starts the reload",
         [](Gun& g) { g.AmmoIn = 5, g.AmmoPack = 0; }, [](Rig& r) { r.gun.Reload(); r.run(1); r.gun.Shoot(); }, 2, 3,
         5, 30, 0, 0},
        {"empty magazine and empty chamber reload by themselves",
         [](Gun& g) { g.AmmoIn = 0, g.Clip = 0, g.AmmoPack = 40, g.InfinityAmmo = false; }, [](Rig&) {}, 0.6f, 2, 0,
         29, 10, 0},
        {"a semi-auto shot comes from the magazine", [](Gun& g) { g.SemiAuto = true, g.Clip = 5; }, shoot, 0.1f, 0,
         999, 4, 90, 1},
        {"a semi-auto shot with an empty magazine asks for a reload",
         [](Gun& g) { g.SemiAuto = true, g.Clip = 0; }, shoot, 0.1f, 4, 50, 0, 90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.gun.Shell = shell_template();
        rig.gun.ShellSpawn = &rig.ejector();
        c.arrange(rig.gun);
        // Lets the gun start before `act` touches it. For the case that reloads by itself this
        // time counts too, so it is read at 1.1 s.
        rig.run(0.5f);
        c.act(rig);
        rig.run(c.seconds);
        EXPECT_EQ(static_cast<int>(rig.gun.gunState), c.state);
        EXPECT_EQ(rig.gun.AmmoIn, c.ammo_in);
        EXPECT_EQ(rig.gun.Clip, c.clip);
        EXPECT_EQ(rig.gun.AmmoPack, c.pack);
        EXPECT_EQ(rig.shells(), c.shells);
    }
}

TEST(GunFire, BoltCycleCoolsThenEjectsOneCaseAtBoltTime) {
    Rig rig;
    rig.gun.AmmoIn = 1;
    rig.gun.Shell = shell_template();
    rig.gun.ShellSpawn = &rig.ejector();
    rig.run(0.5f);
    rig.gun.Shoot();
    EXPECT_FLOAT_EQ(rig.aim.stunY, 10) << "the kick";
    EXPECT_EQ(rig.gun.AmmoIn, 0);
    EXPECT_EQ(rig.gun.gunState, Gun::GunState::cooling);
    // 45 frames stay short of the 0.8 s cooldown, which is 48 frames; the 6 frames that follow
    // carry it past the end.
    rig.run(0.75f);
    EXPECT_EQ(rig.gun.gunState, Gun::GunState::cooling) << "still cooling";
    rig.run(0.1f);
    EXPECT_EQ(rig.gun.gunState, Gun::GunState::bolt);
    // The cartridge leaves the magazine when the bolt starts, while AmmoIn is refilled to 999 only
    // later in the cycle.
    EXPECT_EQ(rig.gun.Clip, 29);

    // A reference to the live state, so the loop below sees the animation advance with each frame.
    const AnimationState& bolt = *rig.anim.state("Bolt");
    while (bolt.normalized_time() <= 0.35f) {
        EXPECT_EQ(rig.shells(), 0) << "no case before the bolt reaches BoltTime";
        rig.run(1 / 60.f);
    }
    // The loop ends on the frame in which the clip passes 0.35; one more frame gives the gun time
    // to act on it.
    rig.run(1 / 60.f);
    EXPECT_EQ(rig.shells(), 1);
    rig.run(1.5f);
    EXPECT_EQ(rig.shells(), 1) << "one case per cycle";
    EXPECT_EQ(rig.gun.AmmoIn, 999);
    EXPECT_EQ(rig.gun.gunState, Gun::GunState::ready);
}

// ---- zoom, sensitivity and sound -----------------------------------------------------------

TEST(GunView, FieldOfViewFollowsScopeAndSlider) {
    struct Case {
        bool zooming, with_steps;
        float slider;
        int zoom;
        float fov;
    };
    // With the scope up the angle is 25 - 20 * slider, so 0 gives 25, 0.5 gives 15 and 1 gives 5.
    // The stored zoom of 1 or 3 makes no difference, and neither do the values in the list, but an
    // empty list leaves the camera at 45.
    for (const Case c : {Case{true, true, 0, 1, 25}, Case{true, true, 0, 3, 25}, Case{true, true, 1, 1, 5},
                         Case{true, true, 1, 3, 5}, Case{true, true, 0.5f, 1, 15}, Case{false, true, 1, 3, 45},
                         Case{true, false, 1, 3, 45}}) {
        SCOPED_TRACE(testing::Message() << "zooming " << c.zooming << " slider " << c.slider << " zoom " << c.zoom);
        Rig rig;
        game_data::Instance(rig.world)->zoom = c.zoom;
        if (c.with_steps) rig.gun.ZoomFOVLists = {40, 20, 10};
        Slider& slider = rig.widget<Slider>("zoom_slider", {20, 200}, {40, 300});
        slider.set_value(c.slider);
        rig.gun.zoom_slider = &slider;
        rig.run(0.1f);  // unzoomed first: 45, which an empty zoom list keeps
        if (c.zooming) rig.gun.Zoom();
        rig.run(0.1f);
        EXPECT_NEAR(rig.camera.field_of_view, c.fov, 1e-4f);
        // Sensitivity and drift follow the scope alone: they change even in the case whose empty
        // zoom list leaves the angle as it was.
        EXPECT_FLOAT_EQ(rig.aim.sensitivityXMult, c.zooming ? 0.5f : 1.f);
        EXPECT_EQ(rig.aim.Noise, c.zooming);
    }
}

TEST(GunView, ZoomStepsStayWithinTheList) {
    Rig rig;
    rig.gun.ZoomFOVLists = {40, 20};
    rig.run(0.1f);
    // The index is held between 0 and the last entry. With two entries, -1 stays at 0 and the
    // second +1 stays at 1.
    rig.gun.ZoomDelta(-1);
    EXPECT_EQ(Gun::IndexZoom, 0);
    rig.gun.ZoomDelta(1);
    rig.gun.ZoomDelta(1);
    EXPECT_EQ(Gun::IndexZoom, 1);
}

TEST(GunView, AudioPitchFollowsTimeScaleDownToHalf) {
    // The pitch is the time scale with a floor of 0.5, so 0.7 passes through and 0.2 becomes 0.5.
    for (const auto& [scale, pitch] : {std::pair{1.f, 1.f}, {0.7f, 0.7f}, {0.2f, 0.5f}}) {
        Rig rig;
        rig.world.time().scale = scale;
        rig.run(0.2f);
        EXPECT_FLOAT_EQ(rig.audio.pitch, pitch) << "time scale " << scale;
    }
}

// ---- what a shot hits ------------------------------------------------------------------

TEST(GunShot, OutcomeDependsOnWhatTheRayHits) {
    // `damage` is empty when nobody is hurt. `missed` and `voice` are separate because some misses
    // are counted in silence.
    struct Case {
        const char* name;
        std::function<ShotTarget*(Rig&)> build;
        std::optional<float> damage;
        int missed;
        std::vector<std::string> voice;
    };
    // A head is worth 150 and a body 50. The collider's own tag matters: a body tagged "Enemy"
    // behind an untagged collider is a miss. Barrels and scenery count as misses and draw a
    // complaint, while a blocker or empty sky counts as a miss without one. An object on layer 8
    // is passed through, so the creature behind it takes the hit.
    const std::vector<Case> cases = {
        {"head shot", [](Rig& r) { return &r.creature("head", "enemy_soldier"); }, 150, 0,
         {"play_head_shot", "play_you_spotted"}},
        {"body shot", [](Rig& r) { return &r.creature("Enemy", "enemy_soldier"); }, 50, 0, {"play_you_spotted"}},
        {"target body with an untagged collider", [](Rig& r) { return &r.creature("Enemy", ""); }, std::nullopt, 1,
         {"play_dont_waste_bulet"}},
        {"blocker in front of a creature",
         [](Rig& r) {
             r.box("wall", 5, "blocker");
             return &r.creature("Enemy", "enemy_soldier");
         },
         std::nullopt, 1, {}},
        {"scenery", [](Rig& r) { r.box("rock", 10); return nullptr; }, std::nullopt, 1, {"play_dont_waste_bulet"}},
        {"explosive barrel", [](Rig& r) { r.box("barrel", 10, "explosion_barrel"); return nullptr; }, std::nullopt, 1,
         {"play_dont_waste_bulet"}},
        {"empty sky", [](Rig&) { return nullptr; }, std::nullopt, 1, {}},
        {"layer 8 does not stop the shot",
         [](Rig& r) {
             r.box("glass", 5).set_layer(8);
             return &r.creature("Enemy", "enemy_soldier");
         },
         50, 0, {"play_you_spotted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        VoiceListener& voice = rig.voice();
        ShotTarget* target = c.build(rig);
        rig.run(0.5f);
        // The hit, the messages and the trace event are all checked without another frame, so
        // Shoot() has to settle them before it returns.
        rig.gun.Shoot();

        ASSERT_EQ(rig.shots.size(), 1u);
        EXPECT_EQ(rig.gun.bullet_missed, c.missed);
        EXPECT_EQ(voice.heard, c.voice);
        if (c.damage) {
            ASSERT_TRUE(target);
            EXPECT_EQ(target->hits, std::vector<float>{*c.damage});
            EXPECT_EQ(target->alarms, 1);
            // The target receives the damage as a float, but the trace writes it as an integer,
            // hence the cast. Comparing with a double would fail on the variant's type.
            EXPECT_EQ(rig.shots[0].damage, TraceValue(std::int64_t(*c.damage)));
        } else {
            if (target) {
                EXPECT_TRUE(target->hits.empty());
            }
            EXPECT_EQ(rig.shots[0].damage, TraceValue(nullptr));
        }
    }
}

TEST(GunShot, TraceNamesTheHitObjectItsTagAndTheBodyThatTookTheHit) {
    Rig rig;
    rig.creature("head", "enemy_soldier");
    rig.run(0.5f);
    rig.gun.Shoot();
    ASSERT_EQ(rig.shots.size(), 1u);
    // Three different objects are involved: the ray strikes the collider, the bone is its physics
    // body, and the root is reported as taking the damage.
    EXPECT_EQ(rig.shots[0].object, TraceValue(std::string("/lion/bone/collider")));
    EXPECT_EQ(rig.shots[0].tag, TraceValue(std::string("enemy_soldier")));
    EXPECT_EQ(rig.shots[0].body, TraceValue(std::string("/lion"))) << "a head shot goes to the root";
}

TEST(GunShot, LaterMissesComplainOnAFairCoin) {
    Rig rig;
    VoiceListener& voice = rig.voice();
    rig.box("rock", 10);
    rig.run(0.5f);
    // The first miss complains whatever the coin. The total is two whether or not that miss draws
    // from the queue, since one 1 and one 0 are left for the other two shots either way.
    for (int coin : {1, 0, 1}) {
        rig.world.random().queue_int(coin);
        rig.gun.Shoot();
        // One second outlasts the 0.8 s cooldown, so the next Shoot() is not refused.
        rig.run(1);
    }
    EXPECT_EQ(rig.gun.bullet_missed, 3);
    EXPECT_EQ(voice.heard.size(), 2u) << "the first miss always, then only on heads";
}

TEST(GunShot, HeadShotShowsTheBadge) {
    Rig rig;
    GameObject& badge = rig.world.create_object("head_shot");
    badge.set_active(false);
    rig.gun.head_shot_obj = &badge;
    rig.creature("head", "enemy_soldier");
    rig.run(0.5f);
    rig.gun.Shoot();
    EXPECT_TRUE(badge.active_self());
}

TEST(GunShot, LastEnemyGetsTheGoldenBulletInsteadOfDamage) {
    for (int enemies : {1, 2}) {
        SCOPED_TRACE(testing::Message() << enemies << " enemies left");
        Rig rig;
        rig.gun.spawnGoldenbullet = true;
        rig.gun.golden_bullet_obj = make_template(
            "templates/test/golden", R"({"name": "golden", "tag": "golden_fx",
                                         "components": [{"type": "GoldenEffectProbe"}]})");
        rig.gun.golden_bullet_pos = &rig.world.create_object("golden_start");
        ShotTarget& target = rig.simple_creature(10);
        // The second creature stands behind the first, so the ray still strikes the same target
        // and only the number of enemies differs.
        if (enemies == 2) rig.simple_creature(30);
        rig.run(0.5f);
        rig.gun.Shoot();

        GameObject* fx = rig.world.find_with_tag("golden_fx");
        if (enemies == 1) {
            EXPECT_TRUE(target.hits.empty());
            ASSERT_TRUE(fx);
            const auto& probe = *fx->get_component<GoldenEffectProbe>();
            ASSERT_TRUE(probe.target);
            // The effect is sent to the point of impact, not to the creature's centre: the unit
            // box at z = 10 has its near face at 9.5.
            EXPECT_NEAR(probe.target->z, 9.5f, 1e-3f);
            EXPECT_EQ(probe.body.get(), &target.game_object());
        } else {
            EXPECT_EQ(target.hits, std::vector<float>{50});
            EXPECT_FALSE(fx);
        }
    }
}

TEST(GunShot, CrosshairTurnsRedOverAnythingShootableAndGreenOverScenery) {
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), white(1);
    struct Case {
        const char* name;
        std::function<void(Rig&)> build;
        Color colour;
    };
    // The crosshair is more generous than the shot. A creature with neither body nor collider
    // tagged still turns it red through its root, though a shot at an untagged collider counts as
    // a miss.
    const std::vector<Case> cases = {
        {"creature collider", [](Rig& r) { r.creature("", ""); }, red},
        {"target body", [](Rig& r) { r.box("prop", 10, "Enemy"); }, red},
        {"explosive barrel", [](Rig& r) { r.box("barrel", 10, "explosion_barrel"); }, red},
        {"scenery", [](Rig& r) { r.box("rock", 10); }, green},
        {"layer 8 is looked through", [](Rig& r) { r.box("glass", 5).set_layer(8); r.box("barrel", 10, "explosion_barrel"); }, red},
        {"nothing keeps the colour", [](Rig&) {}, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Image& cross = rig.widget<Image>("crosshair", {630, 350}, {20, 20});
        rig.gun.crosshair = &cross;
        c.build(rig);
        // No shot is fired: the gun colours the crosshair from its own ray as frames pass. With
        // nothing in the way it leaves the image's white alone.
        rig.run(0.1f);
        EXPECT_EQ(cross.color, c.colour);
    }
}

TEST(GunHud, SniperShowsTheLevelCartridgesUntilTheFirstShot) {
    Rig rig;
    rig.gun.sniper = true;
    GameObject& hud_obj = rig.world.create_object("HUD");
    hud_obj.set_tag("ingamegui");
    InGameGUI& hud = hud_obj.add_component<InGameGUI>();
    Text& ammo = rig.widget<Text>("ammo", {20, 20}, {100, 40});
    hud.ammo_text = &ammo;
    GameObject& scope_icon = rig.world.create_object("scope_icon");
    scope_icon.set_active(false);
    GameObject& pistol_icon = rig.world.create_object("pistol_icon");
    hud.sniper_item_on = {scope_icon.ref()};
    hud.sniper_item_off = {pistol_icon.ref()};

    GameObject& env = rig.world.create_object("level");
    env.set_tag("env");
    // Kept inactive while its data is filled in, so that the component wakes with the cartridge
    // list already there.
    env.set_active(false);
    auto& layout = env.add_component<array_start_pos>();
    layout.MyLevelWave.emplace_back();
    layout.level_elements = {0, 0, 1};
    env.set_active(true);

    std::vector<std::string> shown;
    // Keeps only the "ammo" entries of the HUD events. The final comparison also proves that the
    // text is written on a change and not on each frame, since 30 frames yield a single "6".
    rig.world.system<Trace>().listen([&](std::string_view ev, std::initializer_list<TraceField> f) {
        if (ev == "hud" && std::get<std::string>(*find_field(f, "field")) == "ammo")
            shown.push_back(std::to_string(std::get<std::int64_t>(*find_field(f, "value"))));
    });
    rig.run(0.5f);
    EXPECT_EQ(ammo.text, "6") << "1 in the clip + 3 level elements + 2";
    EXPECT_TRUE(scope_icon.active_self());
    EXPECT_FALSE(pistol_icon.active_self());
    // The display and the gun differ on purpose until the first shot: 6 is only shown, while
    // AmmoIn is 999. After the shot the text follows the real count, 998.
    EXPECT_EQ(rig.gun.AmmoIn, 999);

    rig.gun.Shoot();
    EXPECT_EQ(ammo.text, "998");
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "998"}));
}

// ---- the holder and the cartridge strip ----------------------------------------------------------

TEST(GunHolder, SelectedWeaponNumberIndexesTheGunsAndNeedsTheCamera) {
    Rig rig(1);
    // Added after the rifle and before the first frame, so the holder finds the rifle at index 0
    // and this gun at index 1.
    GameObject& pistol_obj = rig.world.create_object("pistol", &rig.aim_obj.transform());
    pistol_obj.add_component<LegacyAnimation>();
    Gun& pistol = pistol_obj.add_component<Gun>();
    rig.run(0.1f);
    EXPECT_EQ(rig.holder.CurrentGun.get(), &pistol) << "weapon number 1 is the second gun";
    EXPECT_FALSE(rig.rifle.active_self());
    EXPECT_TRUE(pistol.Active);

    rig.camera.set_enabled(false);
    rig.holder.SwitchGun(0);
    EXPECT_TRUE(pistol.Active) << "no switch while the camera is off";
    EXPECT_FALSE(rig.gun.Active);

    rig.camera.set_enabled(true);
    rig.holder.SwitchGun(5);
    EXPECT_FALSE(pistol.Active) << "an index out of range leaves every gun inactive";
    EXPECT_FALSE(rig.gun.Active);
    // With no active gun the holder's Shoot() has to do nothing, and the empty shot list confirms
    // it.
    rig.holder.Shoot();
    EXPECT_TRUE(rig.shots.empty());
}

TEST(GunHolder, HideGunDropsTheScopeAndHidesTheWeapon) {
    Rig rig;
    rig.run(0.1f);
    rig.holder.Zoom();
    EXPECT_TRUE(Gun::Zooming);
    // The message goes to the player object, which carries the holder; the holder then lowers the
    // scope and switches off the rifle below it.
    rig.player.send_message("hide_gun");
    EXPECT_FALSE(Gun::Zooming);
    EXPECT_FALSE(rig.rifle.active_self());
}

TEST(CartridgeStrip, ShowsOneIconPerCartridgeAndFlashesWhenOneIsSpent) {
    World world;
    // This test uses no Rig, so it clears the statics itself, before game_data is first asked for
    // and again at the end.
    reset_process_statics();
    game_data::Instance(world)->ist_clip_size = 5;
    GameObject& strip = world.create_object("strip");
    auto& icons = strip.add_component<clip_size_manager>();
    std::vector<GameObject*> objs;
    // Six icons serve a clip of five because numbering starts at 1. Icon 0 begins inactive, so the
    // last check would notice if the strip switched it on.
    for (int i = 0; i < 6; ++i) {
        objs.push_back(&world.create_object("icon" + std::to_string(i), &strip.transform()));
        icons.bullets.emplace_back(objs.back());
    }
    objs[0]->set_active(false);
    GameObject& flash = world.create_object("fired", &strip.transform());
    flash.set_active(false);
    icons.fired_bullet_anim = &flash;
    world.step(1 / 60.f);
    EXPECT_FALSE(flash.active_self());

    // Three cartridges left of five: icons 1 to 3 stay lit, 4 and 5 go dark, and the flash comes
    // on. The first frame alone must not trigger it.
    strip.send_message("set_bullet_active", 3);
    EXPECT_TRUE(flash.active_self());
    for (int i = 1; i < 6; ++i) EXPECT_EQ(objs[i]->active_self(), i <= 3) << "icon " << i;
    EXPECT_FALSE(objs[0]->active_self()) << "icon 0 is never touched";
    reset_process_statics();
}

}  // namespace
}  // namespace fh
