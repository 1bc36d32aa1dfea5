// Every scene and template the game ships loads through the loader's full check: fields,
// references, bindings of buttons, sliders and animation events, and the data checks of each
// component. New data with a dead button or a bad value cannot ship.
#include <gtest/gtest.h>

#include <filesystem>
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
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedData, EverySceneAndTemplateLoadsThroughTheCheck) {
    World world;
    const fs::path root = world.system<Assets>().root();
    const auto scenes = data_files(root, "scenes");
    const auto templates = data_files(root, "templates");
    ASSERT_GE(scenes.size(), 2u);
    ASSERT_GE(templates.size(), 21u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        try {
            const nlohmann::json doc = parse_data_file(world, scene + ".json");
            ASSERT_TRUE(doc.contains("objects"));
            validate_objects(world, doc["objects"], "data/" + scene + ".json");
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    auto& cache = world.system<TemplateCache>();
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        try {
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
    const Case cases[] = {
        {"array_enemy_pos", nlohmann::json::array(), "field 'array_enemy_pos': the list may not be empty"},
        {"speed_of_bird", {-2, 3}, "field 'speed_of_bird': value -2 is less than 0"},
        {"speed_of_chasing", 1e39, "field 'speed_of_chasing': value 1e+39 is too large for a float"},
        {"MyLevelWave", nlohmann::json::parse(R"([{"LionsToChase": -1}])"), "field 'MyLevelWave[0].LionsToChase'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json spoiled = good;
        bool set = false;
        for (auto& comp : spoiled["components"])
            if (comp["type"] == "array_start_pos") {
                comp["fields"][c.field] = c.value;
                set = true;
            }
        ASSERT_TRUE(set);
        try {
            validate_objects(world, nlohmann::json::array({spoiled}), "data/templates/levels/level_1.json");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("data/templates/levels/level_1.json"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace fh
