/*
 * Builds small scenes from JSON text, steps them at sixty frames a second and checks the effect
 * components by the state they leave behind: colours, positions, active flags, label text, render
 * settings and the sound log. Most tests share the fixture's world, while the explosion test makes
 * a fresh one for each sound setting. Level number, mute flag and promotion flag are process-wide
 * statics, so the fixture resets them around each test. Tests that loop over cases in one world
 * must also undo their own changes, either by destroying what they built or by giving it other
 * names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ads/custom_interstitial.h"
#include "effects/curve_fadeout_image.h"
#include "effects/curve_move.h"
#include "effects/explosion_object.h"
#include "effects/infinite_object.h"
#include "effects/time_of_day.h"
#include "effects/timer_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/pref_store.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "engine/visual/light.h"
#include "engine/visual/material_library.h"
#include "engine/visual/render_settings.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"

namespace fh {
namespace {

using json = nlohmann::json;

// Statics are reset on both sides of a test, so it neither inherits a level number or flag from an
// earlier one nor passes its own on.
class SceneUtilities : public ::testing::Test {
protected:
    void SetUp() override { reset_process_statics(); }
    void TearDown() override { reset_process_statics(); }
    // Returns the first root object of the text; its children are reached by path through
    // world.find().
    GameObject& build(const char* text) { return *build_objects(world, json::parse(text), "utilities.json").front(); }
    // The step handed to the world is the same whatever the time scale, so a frame count here
    // means real frames, even in slow motion.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1 / 60.f);
    }
    World world;
};

// The hurt overlay's fade, as the level data writes it: an ease-in curve given by its keys.
constexpr const char* fade_doc = R"([{"name": "overlay", "components": [
    {"type": "Image", "fields": {"color": [1, 0, 0, 1]}},
    {"type": "curve_fadeout_image", "fields": {"speed": 0, "initial_offset": 0, "final_offset": 0.6,
     "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "in_tangent": 2}]}}}]}])";

// With a speed of 0 the fade makes no progress at normal time. Below normal it needs 34 frames at
// 0.9 and at 0.2 alike, so its step depends on whether time is slowed, not on by how much.
TEST_F(SceneUtilities, FadeFinishesInThirtyFourFramesOfSlowMotionButNeverAtFullSpeedWithoutSpeed) {
    struct Case {
        float scale;
        int frames_to_finish;  // 0: never
    };
    for (const Case c : {Case{1.0f, 0}, Case{0.9f, 34}, Case{0.2f, 34}}) {
        SCOPED_TRACE(c.scale);
        GameObject& overlay = build(fade_doc);
        auto* fade = overlay.get_component<curve_fadeout_image>();
        world.time().scale = c.scale;
        int finished_at = 0;
        // If 600 frames pass without an end, finished_at stays 0, which is also how a case says
        // never.
        for (int f = 1; f <= 600 && !finished_at; ++f) {
            frames(1);
            if (fade->incrementStep >= 1) finished_at = f;
        }
        EXPECT_EQ(finished_at, c.frames_to_finish);
        if (c.frames_to_finish) {
            // The curve ends at 1, so the alpha should arrive at final_offset, 0.6; the margin
            // allows for the last step not landing exactly on the end.
            EXPECT_NEAR(overlay.get_component<Image>()->color.a, 0.6f, 0.02f);
        }
        // The next case builds an overlay of the same name in the same world, and should start
        // without this one and at normal speed.
        world.destroy_now(overlay);
        world.time().scale = 1;
    }
}

// What holds a slide: the rate panel up, or the full-screen promotion on screen.
TEST_F(SceneUtilities, SlidingPanelWaitsWhileTheRatePanelOrThePromotionIsUp) {
    for (const std::string hud : {"rate_up", "promotion_up"}) {
        SCOPED_TRACE(hud);
        std::string doc = R"([{"name": "HUD", "children": [
            {"name": "rate", "active": true},
            {"name": "shown_later", "active": true},
            {"name": "panel", "position": [0, 0, 0], "components": [{"type": "curveMove", "fields": {
                "rate_us_panel_": "/HUD/rate", "speed": 2, "next_obj": ["/HUD/shown_later"],
                "curve": {"keys": [{"time": 0, "value": 0, "out_tangent": 1}, {"time": 1, "value": 1, "in_tangent": 1}]}}}]}]}])";
        // The root is renamed for each case, in its name and in the paths that refer to it.
        // Objects of the first case stay in the world, so without this the lookups below could
        // find the old panel.
        for (auto at = doc.find("HUD"); at != std::string::npos; at = doc.find("HUD", at)) doc.replace(at, 3, hud);
        build(doc.c_str());
        GameObject* panel = world.find("/" + hud + "/panel");
        GameObject* rate = world.find("/" + hud + "/rate");
        GameObject* later = world.find("/" + hud + "/shown_later");
        // The rate panel is switched off here so that the promotion flag is the only thing holding
        // the slide.
        if (hud == "promotion_up") {
            rate->set_active(false);
            Custom_Interstitial::custom_ins_started = true;
        }
        frames(30);
        // The scene text places the panel at 0, its home; the component has moved it 200 to the
        // left and must keep it there while it waits.
        EXPECT_FLOAT_EQ(panel->transform().position().x, -200) << "held at its starting offset";
        EXPECT_FALSE(later->active_self());
        // Both holds are released whichever case is running; one of them is already off.
        rate->set_active(false);
        Custom_Interstitial::custom_ins_started = false;
        frames(60);
        EXPECT_NEAR(panel->transform().position().x, 0, 0.5f) << "slid home once it was gone";
        EXPECT_TRUE(later->active_self());
    }
}

// Three sets, each with its own sun. `numl` counts from 0, so 1 picks sky_noon. Colours are
// written from 0 to 255: the dusk fog's 51 is 51 / 255 = 0.2, the value checked below.
constexpr const char* lighting_doc = R"([{"name": "env", "children": [
    {"name": "sun_0", "components": [{"type": "Light"}]},
    {"name": "sun_1", "components": [{"type": "Light"}]},
    {"name": "sun_2", "components": [{"type": "Light"}]},
    {"name": "time_of_day", "components": [{"type": "TimeOfDay", "fields": {"numl": 1, "TimeDetails": [
        {"Skybox": "sky_dawn", "AmbientColor": [255, 0, 0, 255], "FogColor": [0, 0, 0, 255], "DirectionalLight": "/env/sun_0"},
        {"Skybox": "sky_noon", "AmbientColor": [0, 255, 0, 255], "FogColor": [0, 0, 0, 255], "DirectionalLight": "/env/sun_1"},
        {"Skybox": "sky_dusk", "AmbientColor": [0, 0, 255, 255], "FogColor": [51, 51, 51, 255], "DirectionalLight": "/env/sun_2"}]}}]}]}])";

TEST_F(SceneUtilities, LightingSetIsFixedInTheFirstLevelsAndDrawnLater) {
    // Joins the paths of all the suns that are lit, so comparing it with a single path fails both
    // when none shines and when a second one does.
    auto lit_suns = [&] {
        std::string on;
        for (const char* s : {"/env/sun_0", "/env/sun_1", "/env/sun_2"})
            if (world.find(s)->get_component<Light>()->enabled()) on += s;
        return on;
    };
    // Only dusk gets a sky material; noon has none, which lets the test also cover a set that
    // brings no values of its own.
    Material dusk("sky_dusk");
    dusk.set_color("_SkyTop", {0.9f, 0.4f, 0.2f, 1});
    dusk.set_color("_AmbientGround", {0.3f, 0.1f, 0.1f, 1});
    dusk.set_float("_CloudCover", 0.8f);
    dusk.set_float("_SunSize", 3);
    dusk.set_float("_ShadowStrength", 0.5f);
    dusk.set_float("_FogDensity", 0.02f);
    world.system<MaterialLibrary>().define(dusk);
    std::set<std::string> skies_by_level[2];
    for (int level : {3, 4}) {
        GameManager::level_no = level;
        // Repeated so that a fixed choice can be told from a drawn one: twelve runs must agree at
        // level 3 and must not all agree at level 4.
        for (int run = 0; run < 12; ++run) {
            // Clears what the previous run applied; otherwise dusk's fog density could linger and
            // spoil the noon check against the default.
            world.system<RenderSettings>().reset();
            GameObject& env = build(lighting_doc);
            const RenderEnvironment& e = world.system<RenderSettings>().environment();
            skies_by_level[level - 3].insert(e.skybox);
            const std::string sun = "/env/sun_" + std::string(e.skybox == "sky_dawn" ? "0" : e.skybox == "sky_noon" ? "1" : "2");
            EXPECT_EQ(lit_suns(), sun) << "only the chosen set's sun shines";
            if (e.skybox == "sky_dusk") {
                EXPECT_NEAR(e.fog_color.r, 0.2f, 1e-4);
                EXPECT_NEAR(e.sky_top.g, 0.4f, 1e-4) << "the sky takes the set's sky material";
                EXPECT_NEAR(e.ambient_ground.r, 0.3f, 1e-4) << "and its ground light, clouds, sun, shadows and air";
                EXPECT_NEAR(e.cloud_cover, 0.8f, 1e-4);
                EXPECT_NEAR(e.sun_size, 3, 1e-4);
                EXPECT_NEAR(e.shadow_strength, 0.5f, 1e-4);
                EXPECT_NEAR(e.fog_density, 0.02f, 1e-6);
            } else if (e.skybox == "sky_noon") {
                EXPECT_NEAR(e.fog_density, RenderEnvironment().fog_density, 1e-6) << "a set without the value keeps the scene's";
            }
            // The next run uses the same paths, so this run's suns have to be gone before they are
            // looked up again.
            world.destroy_now(env);
        }
    }
    EXPECT_EQ(skies_by_level[0], std::set<std::string>{"sky_noon"}) << "level 3 uses set numl";
    EXPECT_GT(skies_by_level[1].size(), 1u) << "level 4 draws among all sets";
}

TEST_F(SceneUtilities, ASecondCopyOfTheEverlastingObjectGoesAtOnce) {
    GameObject& first = build(R"([{"name": "music", "components": [{"type": "infinite_object"}]}])");
    build(R"([{"name": "music", "components": [{"type": "infinite_object"}]}])");
    frames(1);
    EXPECT_EQ(world.objects().size(), 1u);
    // Compares identity as well as number: the object that was there first must survive, not the
    // newcomer.
    EXPECT_EQ(world.objects().front(), &first);
    EXPECT_TRUE(world.kept_on_load(first));
}

TEST_F(SceneUtilities, CountdownButtonCountsFiveToZeroThenHidesAndStartsAgainFromFive) {
    GameObject& button = build(R"([{"name": "extra_life", "components": [
        {"type": "Image", "fields": {"image_type": 3}},
        {"type": "timer_counter", "fields": {"total_time": 5, "counter_text": "/extra_life/count"}}],
        "children": [{"name": "count", "components": [{"type": "Text"}]}]}])");
    Text* label = world.find("/extra_life/count")->get_component<Text>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> shown;
        while (button.active_self() && shown.size() < 1000) {
            frames(1);
            // A text is noted only when it differs from the last one. Reading it after the step
            // also catches the final 0, even if the button hides in that same frame.
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
        EXPECT_FALSE(button.active_self());
        button.set_active(true);
        // Checked with no frame stepped in between, so switching the button on must itself restore
        // the full time. The second round then shows that the count really runs again.
        EXPECT_FLOAT_EQ(button.get_component<timer_counter>()->max_time, 5);
    }
}

// The burst of a packaged fragment: each piece in its box of tenths about the centre (deeper
// above), at a drawn whole scale below `Scale`, pushed off, and gone after its lifetime; one
// sound at the saved volume unless sound is muted.
TEST_F(SceneUtilities, AnExplosionThrowsItsFragmentsAndSoundsUnlessMuted) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        // A world for each setting, so the sound log and the object list start empty and the
        // second blast cannot be confused with the first.
        World w;
        // The volume and the mute flag are set before the blast is built, because it goes off
        // within the first frames.
        w.system<PrefStore>().set_float("sound_value", 0.4f);
        GameManager1::isSoundMute = muted;
        build_objects(w, json::parse(R"([{"name": "blast", "position": [0, 5, 0], "components": [
            {"type": "ExplosionObject", "fields": {"Force": [300, 300, 300], "Prefab": "templates/effects/barrel_fragment",
             "Num": 40, "Scale": 3, "RandomScale": true, "Sounds": ["explosion_1", "explosion_2"],
             "LifeTimeObject": 1}}]}])"), "blast.json");
        w.step(1 / 60.f);
        w.step(1 / 60.f);
        std::vector<GameObject*> pieces;
        for (GameObject* o : w.objects())
            if (o->name() == "barrel_fragment(Clone)") pieces.push_back(o);
        ASSERT_EQ(pieces.size(), 40u);
        std::set<float> scales;
        int moving = 0;
        for (GameObject* piece : pieces) {
            const vec3 off = piece->transform().position() - vec3(0, 5, 0);
            EXPECT_TRUE(off.x >= -1.1f && off.x < 1.1f && off.y >= -1.1f && off.y < 2.1f && off.z >= -1.1f && off.z < 1.1f);
            scales.insert(piece->transform().local_scale().x);
            // The comparison adds 1 for each piece faster than half a unit a second.
            moving += glm::length(piece->get_component<Rigidbody>()->velocity()) > 0.5f;
        }
        // A Scale of 3 is an upper limit that is not reached, so the whole sizes are 1 and 2, and
        // both must turn up among the forty pieces.
        EXPECT_EQ(scales, (std::set<float>{1, 2}));
        EXPECT_GT(moving, 30) << "thrown about";
        const auto& played = w.system<AudioSystem>().null_mixer()->log();
        // An assertion rather than an expectation, since the first entry of the log is read just
        // below.
        ASSERT_EQ(played.size(), muted ? 0u : 1u);
        if (!muted) {
            EXPECT_TRUE(played[0].clip.starts_with("explosion_"));
            EXPECT_FLOAT_EQ(played[0].volume, 0.4f) << "the sound slider's";
        }
        // 62 frames are about 1.03 seconds, just over the lifetime of 1, on top of the two frames
        // already stepped.
        for (int i = 0; i < 62; ++i) w.step(1 / 60.f);
        int left = 0;
        for (GameObject* o : w.objects()) left += o->name() == "barrel_fragment(Clone)";
        EXPECT_EQ(left, 0) << "each lasts its lifetime";
    }
}

}  // namespace
}  // namespace fh
