// Every scene and template the game ships loads through the loader's full check: fields,
// references, bindings of buttons, sliders and animation events, and the data checks of each
// component. New data with a dead button or a bad value cannot ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template_cache.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Data-relative paths without ".json" of every file under `folder`.
std::vector<std::string> data_files(const fs::path& root, const char* folder) {
    std::vector<std::string> out;
    // A missing folder throws here, so a wrong data root fails the test instead of giving an empty
    // list.
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    // Directory iteration has no set order; sorting makes failures come in the same order on each
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// Scenes are parsed and validated directly, while templates go through the cache's own load. Both
// report a bad file by throwing LoadError.
TEST(ShippedData, EverySceneAndTemplateLoadsThroughTheCheck) {
    World world;
    const fs::path root = world.system<Assets>().root();
    const auto scenes = data_files(root, "scenes");
    const auto templates = data_files(root, "templates");
    // Without these least counts, a search that found few files or none would pass with nothing
    // checked.
    ASSERT_GE(scenes.size(), 2u);
    ASSERT_GE(templates.size(), 21u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // The catch sits inside the loop so that one bad scene is reported and the rest are still
        // checked. Any other type of exception ends the test.
        try {
            const nlohmann::json doc = parse_data_file(world, scene + ".json");
            ASSERT_TRUE(doc.contains("objects"));
            // The last argument is the file name used in error messages; the tests below look for
            // it there.
            validate_objects(world, doc["objects"], "data/" + scene + ".json");
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    auto& cache = world.system<TemplateCache>();
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        try {
            // Takes the path as data_files gives it, without ".json", unlike parse_data_file
            // above.
            cache.load(path);
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The shipped first layout with one field spoiled: each is refused at load, by name.
TEST(ShippedData, ALayoutWithAnImpossibleValueDoesNotLoad) {
    World world;
    const nlohmann::json good = parse_data_file(world, "templates/levels/level_1.json");
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* expected;
    };
    // One more than the creatures there are. The entries are empty objects, so the count is what
    // gets refused, not a value inside one.
    nlohmann::json twenty_chasers = nlohmann::json::array();  // the layout has 19 creatures
    for (int i = 0; i < 20; ++i) twenty_chasers.push_back(nlohmann::json::object());
    // Each expected text is a fragment of the message, enough to show that the intended check
    // refused the value and not some other one. The two speed_of_bird cases differ in this way:
    // {-2, 3} breaks the lower bound, while {6, 2} has two good values in the wrong order. 1e39 is
    // a valid double but above the largest float, about 3.4e38.
    const Case cases[] = {
        {"array_enemy_pos", nlohmann::json::array(), "field 'array_enemy_pos': the list may not be empty"},
        {"speed_of_bird", {-2, 3}, "field 'speed_of_bird': value -2 is less than 0"},
        {"speed_of_chasing", 1e39, "field 'speed_of_chasing': value 1e+39 is too large for a float"},
        {"MyLevelWave", nlohmann::json::parse(R"([{"LionsToChase": -1}])"), "field 'MyLevelWave[0].LionsToChase'"},
        // Values that load but leave no level to play: won at once, or never.
        {"MyLevelWave", nlohmann::json::array(), "field 'MyLevelWave': a level needs a wave"},
        {"MyLevelWave", nlohmann::json::parse(R"([{"LionsToChase": [], "RunningEnemiesToKill": 3}])"),
         "field 'MyLevelWave[0].LionsToChase': a level with creatures needs one to chase"},
        {"MyLevelWave", nlohmann::json::parse(R"([{"LionsToChase": [{"HitPoints": 1000000000}]}])"),
         "field 'MyLevelWave[0].LionsToChase[0].HitPoints': value 1e+09 is outside 1..100"},
        {"MyLevelWave", nlohmann::json::parse(R"([{"LionsToChase": [{}], "RunningEnemiesToKill": 100000}])"),
         "field 'MyLevelWave[0].RunningEnemiesToKill': value 100000 is outside 0..1000"},
        {"MyLevelWave", nlohmann::json{{{"LionsToChase", twenty_chasers}}},
         "20 chasers, but the layout has 19 creatures"},
        {"speed_of_bird", {6, 2}, "field 'speed_of_bird': the least speed is above the most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for each case, so that only one field is wrong at a time.
        nlohmann::json spoiled = good;
        bool set = false;
        for (auto& comp : spoiled["components"])
            if (comp["type"] == "array_start_pos") {
                comp["fields"][c.field] = c.value;
                set = true;
            }
        // If no component matched, the layout would still be good and the case would end in
        // "loaded" below. This tells that apart from a check that let a bad value through.
        ASSERT_TRUE(set);
        try {
            // The check takes a list of objects, so the single template root is wrapped in one.
            validate_objects(world, nlohmann::json::array({spoiled}), "data/templates/levels/level_1.json");
            // Reached only when nothing was thrown, which means the bad value was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("data/templates/levels/level_1.json"), std::string::npos);
        }
    }
}

// Creature and prop values beyond the game's scale, in the shipped swift lion's template.
TEST(ShippedData, ACreatureWithValuesBeyondTheGameDoesNotLoad) {
    World world;
    const std::string file = "templates/creatures/lion_swift.json";
    const nlohmann::json good = parse_data_file(world, file + "");
    struct Case {
        const char* component;
        const char* field;
        nlohmann::json value;
        const char* expected;
    };
    // A MyMinSpeed of 9 is within 0..100 and is refused only against the template's own
    // MyMaxSpeed, so the case needs that to stay below 9. 1e30 still fits a float, so it is the
    // speed range that refuses it, not the float limit.
    const Case cases[] = {
        {"bird_movement_1", "MyMinSpeed", 9, "field 'MyMinSpeed': above MyMaxSpeed"},
        {"bird_movement_1", "MyMaxSpeed", 1e30, "speeds are 0..100"},
        {"AudioSource", "clip", "no_such_roar", "field 'clip': no clip \"no_such_roar\" in audio/clips.json"},
        {"BoxCollider", "size", {1e30, 1, 1}, "field 'size': value 1e+30 is outside 0..10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field);
        nlohmann::json spoiled = good;
        bool set = false;
        // Searches depth first, an object's own components before its children, and changes only
        // the first of the wanted type. It is a std::function because the lambda has to call
        // itself by name.
        const std::function<void(nlohmann::json&)> spoil = [&](nlohmann::json& o) {
            if (o.contains("components"))
                for (auto& comp : o["components"])
                    if (!set && comp["type"] == c.component) {
                        // Assigning through the key also adds the field when the template does not
                        // list it.
                        comp["fields"][c.field] = c.value;
                        set = true;
                    }
            if (o.contains("children"))
                for (auto& child : o["children"]) spoil(child);
        };
        spoil(spoiled);
        ASSERT_TRUE(set);
        try {
            validate_objects(world, nlohmann::json::array({spoiled}), "data/" + file);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("data/" + file), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace fh
