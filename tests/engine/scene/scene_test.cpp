/*
 * Writes small scene and template files into a temporary data folder, loads them through
 * SceneManager and checks the resulting objects, the error texts and the timing of scene switches.
 * Probe and Spawns are registered components whose bindings tell the loader which fields exist and
 * what limits they have. A load has to build everything before it replaces the running scene, so a
 * failed one leaves the old scene up. Immediate loads switch inside the call, while background
 * loads and reloads need a world step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_cache.h"

namespace fh {
namespace {

using json = nlohmann::json;

enum class Mood { Calm, Angry };
}  // namespace
// The names stand in the order of the values, so a 1 in a scene file means Angry. The same list
// appears in the error for an unknown name.
FH_ENUM_NAMES(Mood, "Calm", "Angry");
namespace {

struct Wave {
    int HitPoints = 1;
    std::vector<vec3> points;
    // Being bound itself lets Wave be read as a list element, and lets an error name the inner
    // field, as in waves[0].HitPoints.
    static void bind(FieldList<Wave>& f) { f.field("HitPoints", &Wave::HitPoints).field("points", &Wave::points); }
};

struct Probe : Component {
    int count = 3;
    float speed = 1;
    bool on = false;
    std::string label;
    vec3 target{0};
    Color tint{1};
    Mood mood = Mood::Calm;
    ObjectRef other;
    Ref<Probe> peer;
    TemplateRef spawn;
    std::vector<Wave> waves;
    // Stays -1 until awake runs, then becomes 0 without a peer or 1 with one, so a missed awake
    // can be told from a missing reference.
    int awakened_with_peer = -1;

    static void bind(Binding<Probe>& b) {
        // A limit applies to the field named just before it: the range of 0 to 100 belongs to
        // speed, not to on.
        b.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .range(0, 100)
            .field("on", &Probe::on)
            .field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("tint", &Probe::tint)
            .field("mood", &Probe::mood)
            .field("other", &Probe::other)
            .field("peer", &Probe::peer)
            .field("spawn", &Probe::spawn)
            .field("waves", &Probe::waves);
    }
    // References are wired before any awake runs.
    void awake() { awakened_with_peer = peer ? 1 : 0; }
};
FH_REGISTER_COMPONENT(Probe);

// A list the class cannot do without, like a layout's spawn positions.
struct Spawns : Component {
    std::vector<vec3> positions;
    // The rule covers an empty list in the file as well as a field that is left out, since the
    // member starts empty.
    static void bind(Binding<Spawns>& b) { b.field("positions", &Spawns::positions).non_empty(); }
};
FH_REGISTER_COMPONENT(Spawns);

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // files. Whatever an earlier run left under the same name is removed first.
        root = std::filesystem::temp_directory_path() /
               ("fh_scene_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        world.add_system<Assets>(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it.
    void write(const std::string& rel, const json& doc) { std::ofstream(root / rel) << doc.dump(2); }
    // Takes raw text because some cases are not valid JSON and could not be built as a json value.
    void write_text(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    std::filesystem::path root;
    World world;
};

// The HUD refers to the Player, which comes after it in the file, so references can be resolved
// only once all objects exist.
const json scene_doc = json::parse(R"({"objects": [
  {"name": "HUD", "tag": "ingamegui", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Probe", "fields": {
       "count": 7, "speed": 2.5, "on": true, "label": "hi", "target": [4, 5, 6], "tint": [1, 0, 0],
       "mood": 1, "other": "/HUD/pause_panel", "peer": "/Player", "spawn": "templates/bird",
       "waves": [{"HitPoints": 3, "points": [[1, 0, 0], [2, 0, 0]]}]}}],
   "children": [{"name": "pause_panel", "active": false}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "Probe", "enabled": false}]}
]})");

// The path starts at the template's own root, not at a scene object.
const json bird_doc = json::parse(R"({"name": "bird", "tag": "enemy_soldier",
  "components": [{"type": "Probe", "fields": {"other": "/bird/head"}}],
  "children": [{"name": "head", "tag": "head"}]})");

TEST_F(DataFolder, SceneLoadsWithEveryKindOfFieldAndRoundTrips) {
    write("scenes/one.json", scene_doc);
    write("templates/bird.json", bird_doc);
    auto& scenes = world.system<SceneManager>();
    scenes.load_now("one");

    GameObject* hud = world.find_with_tag("ingamegui");
    ASSERT_NE(hud, nullptr);
    auto* p = hud->get_component<Probe>();
    EXPECT_EQ(hud->layer(), 5);
    EXPECT_NEAR(hud->transform().euler_angles().y, 90, 1e-3);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->target, vec3(4, 5, 6));
    // The file gives three numbers, and the alpha left out becomes 1.
    EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(p->mood, Mood::Angry);
    // The panel is inactive, yet a path must still find it.
    EXPECT_EQ(p->other.get(), world.find("/HUD/pause_panel"));
    EXPECT_FALSE(p->other->active_self());
    EXPECT_EQ(p->peer.get(), world.find("Player")->get_component<Probe>());
    EXPECT_FALSE(p->peer->enabled());
    // The HUD comes first in the file, but its awake already saw the Player's Probe, although that
    // component is disabled.
    EXPECT_EQ(p->awakened_with_peer, 1);
    ASSERT_EQ(p->waves.size(), 1u);
    EXPECT_EQ(p->waves[0].HitPoints, 3);
    EXPECT_EQ(p->waves[0].points[1], vec3(2, 0, 0));

    // A template's references point inside each copy.
    GameObject& bird = world.instantiate(*p->spawn, {0, 0, 10}, identity_rotation);
    EXPECT_EQ(bird.name(), "bird(Clone)");
    EXPECT_EQ(bird.get_component<Probe>()->other.get(), bird.transform().child(0)->game_object().ref().get());
    // Removed before saving, or the copy would become part of the saved scene.
    world.destroy_now(bird);

    // Saving and loading again gives the same description.
    const json saved = save_objects(world.roots());
    write("scenes/two.json", saved);
    // This load replaces the objects of scene one, so hud and p must not be used after it. Only
    // the two JSON descriptions are compared.
    scenes.load_now("two");
    EXPECT_EQ(save_objects(world.roots()), saved);
    EXPECT_EQ(scenes.active_scene(), "two");
}

TEST_F(DataFolder, BrokenFilesNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    // Each expected string must occur somewhere in the message. File names are reported under
    // data/, although the real root is a temporary folder.
    const Case cases[] = {
        {"wrong type", R"({"objects":[{"name":"HUD","children":[{"name":"a","components":[{"type":"Probe","fields":{"count":"seven"}}]}]}]})",
         {"data/scenes/bad.json", "object /HUD/a", "component Probe", "field 'count'", "expected a number"}},
        {"unknown field", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"cuont":1}}]}]})",
         {"object /x", "field 'cuont'", "no such field"}},
        {"out of range", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"speed":500}}]}]})",
         {"field 'speed'", "outside 0..100"}},
        {"nested field", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"waves":[{"HitPoints":true}]}}]}]})",
         {"field 'waves[0].HitPoints'"}},
        {"unknown type", R"({"objects":[{"name":"x","components":[{"type":"Nope"}]}]})", {"unknown component type Nope"}},
        {"dangling path", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"other":"/y"}}]}]})",
         {"field 'other'", "no object at /y"}},
        {"syntax", "{\"objects\": [\n  {\"name\": }\n]}", {"scenes/bad.json", "line 2"}},
        {"missing template", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"spawn":"templates/none"}}]}]})",
         {"field 'spawn'", "templates/none.json"}},
        {"float overflow", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"speed":1e39}}]}]})",
         {"field 'speed'", "1e+39 is too large for a float"}},
        {"number past any type", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"count":1e400}}]}]})",
         {"data/scenes/bad.json", "number overflow"}},
        {"unknown enum name", R"({"objects":[{"name":"x","components":[{"type":"Probe","fields":{"mood":"Furious"}}]}]})",
         {"field 'mood'", "no value named \"Furious\"; expected one of Calm, Angry"}},
        {"empty required list", R"({"objects":[{"name":"x","components":[{"type":"Spawns","fields":{"positions":[]}}]}]})",
         {"component Spawns", "field 'positions'", "may not be empty"}},
        {"required list left out", R"({"objects":[{"name":"x","components":[{"type":"Spawns"}]}]})",
         {"field 'positions'", "may not be empty"}},
        {"template placing itself", R"({"objects":[{"template":"templates/self"}]})",
         {"cycle: templates/self -> templates/self"}},
        {"templates placing each other", R"({"objects":[{"template":"templates/a"}]})",
         {"cycle: templates/b -> templates/a -> templates/b"}},
        {"nesting without end", [] {
             std::string deep = R"({"name":"leaf"})";
             // Each pass wraps the text in one more parent. Eighty levels are clearly past the
             // limit of 64, and the lambda is called on the spot to give the case its text.
             for (int i = 0; i < 80; ++i) deep = R"({"name":"n","children":[)" + deep + "]}";
             return R"({"objects":[)" + deep + "]}";
         }(),
         {"nested more than 64 deep"}},
    };
    write("templates/self.json", json::parse(R"({"name":"self","children":[{"template":"templates/self"}]})"));
    // Neither file names itself, so the cycle shows only when nested templates are followed. The
    // scene asks for a, but the message is expected to begin the cycle at b.
    write("templates/a.json", json::parse(R"({"name":"a","children":[{"template":"templates/b"}]})"));
    write("templates/b.json", json::parse(R"({"name":"b","children":[{"template":"templates/a"}]})"));
    write("scenes/good.json", json::parse(R"({"objects":[{"name":"keep"}]})"));
    auto& scenes = world.system<SceneManager>();
    // Gives every failing load a running scene to leave alone; its one object is what the count in
    // the loop checks.
    scenes.load_now("good");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases reuse one file name, so each load has to read the disk again instead of
        // keeping an earlier result.
        write_text("scenes/bad.json", c.text);
        try {
            scenes.load_now("bad");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            for (const std::string& part : c.expected) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        EXPECT_EQ(world.objects().size(), 1u) << "the scene that was up stays, and nothing is half loaded";
        EXPECT_EQ(scenes.active_scene(), "good");
    }
}

TEST_F(DataFolder, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    write("scenes/menu.json", json::parse(R"({"objects":[{"name":"menu"}]})"));
    write("scenes/start.json", json::parse(R"({"objects":[{"name":"start"}]})"));
    auto& scenes = world.system<SceneManager>();
    scenes.load_now("start");
    GameObject& kept = world.create_object("ads");
    world.keep_on_load(kept);

    auto load = scenes.load_async("menu");
    // Set before the first step, as the load could otherwise finish and switch during the loop.
    load->allow_scene_activation = false;
    for (int i = 0; i < 10; ++i) world.step(1 / 60.f);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->is_done());
    EXPECT_NE(world.find("start"), nullptr);

    load->allow_scene_activation = true;
    // The loading work is already done, so one step is enough for the switch.
    world.step(1 / 60.f);
    EXPECT_TRUE(load->is_done());
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    EXPECT_EQ(world.find("start"), nullptr);
    EXPECT_NE(world.find("menu"), nullptr);
    EXPECT_NE(world.find("ads"), nullptr) << "kept across loads";
    EXPECT_EQ(scenes.active_scene(), "menu");
}

TEST_F(DataFolder, ReloadSwitchesAtTheEndOfTheFrame) {
    write("scenes/level.json", json::parse(R"({"objects":[{"name":"lvl"}]})"));
    auto& scenes = world.system<SceneManager>();
    scenes.load_now("level");
    GameObject* before = world.find("lvl");
    scenes.reload();
    // The old object is still in place, so code that runs later in the same frame can go on using
    // it.
    EXPECT_EQ(world.find("lvl"), before);
    world.step(1 / 60.f);
    EXPECT_NE(world.find("lvl"), nullptr);
    // An object named lvl exists with or without a reload; the count of two, first load and
    // reload, shows that the second one took place.
    EXPECT_EQ(scenes.loads(), 2);
}

// A level's draws depend on the run's seed and on how often the level was loaded, never on
// how much the menu before it drew; queued values survive the switch.
TEST_F(DataFolder, EachLoadOfASceneDrawsFromItsOwnStreamOfTheSeed) {
    write("scenes/menu.json", json::parse(R"({"objects":[{"name":"menu"}]})"));
    write("scenes/level.json", json::parse(R"({"objects":[{"name":"lvl"}]})"));
    auto& scenes = world.system<SceneManager>();
    auto first_draws = [&](int menu_draws) {
        scenes.load_now("menu");
        for (int i = 0; i < menu_draws; ++i) world.random().value();
        scenes.load_now("level");
        // Braces evaluate from left to right, so the first of the pair is always the earlier draw.
        return std::pair{world.random().range_int(0, 1 << 30), world.random().range_int(0, 1 << 30)};
    };
    const auto first_try = first_draws(0);
    // This is the second load of level in the same world, so it must use another stream than the
    // first.
    const auto second_try = first_draws(17);
    EXPECT_NE(first_try, second_try);  // a restart plays differently

    // Seed 1 has to match that of the fixture's default World, or the draws below could not equal
    // first_try.
    World other(1);
    other.add_system<Assets>(root);
    auto& other_scenes = other.system<SceneManager>();
    other_scenes.load_now("menu");
    for (int i = 0; i < 5; ++i) other.random().value();
    // Queued after the menu's draws and still waiting when the level loads. It is handed out first
    // and takes nothing from the stream, so the next two draws are the same as the first two in
    // the other world.
    other.random().queue_int(42);
    other_scenes.load_now("level");
    EXPECT_EQ(other.random().range_int(0, 100), 42);
    EXPECT_EQ(other.random().range_int(0, 1 << 30), first_try.first);
    EXPECT_EQ(other.random().range_int(0, 1 << 30), first_try.second);
}

}  // namespace
}  // namespace fh
