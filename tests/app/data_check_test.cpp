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

}  // namespace
}  // namespace fh
