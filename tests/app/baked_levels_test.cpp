#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/headless_runner.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "level/process_statics.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Levels load their navigation mesh from data/navmesh; a mesh that was baked from other
// geometry (an environment edited since) is not found, and the level would build it at start.
TEST(BakedLevels, EveryLevelLoadsANavigationMeshBakedFromItsCurrentGeometry) {
    const fs::path profile = fs::temp_directory_path() / ("fh_baked_levels_" + std::to_string(::getpid()));
    const fs::path levels = Assets::default_root() / "templates" / "levels";
    int checked = 0;
    for (int level = 1; level <= 84; ++level) {
        if (!fs::exists(levels / ("level_" + std::to_string(level) + ".json"))) continue;
        reset_process_statics();
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.level = level;
        o.profile_dir = profile.string();
        HeadlessRunner runner(o);
        ASSERT_TRUE(runner.start()) << "level " << level;
        // The level comes up through the menu's loading panel.
        for (int i = 0; i < 300 && runner.world().system<SceneManager>().active_scene() != "1"; ++i) runner.frame();
        runner.frame();
        const Navigation& nav = runner.world().system<Navigation>();
        EXPECT_TRUE(nav.has_mesh()) << "level " << level;
        EXPECT_TRUE(nav.loaded_from_bake()) << "level " << level
                                            << ": its navigation mesh is not baked from its current geometry; "
                                               "run tools/bake_navmeshes.py";
        ++checked;
    }
    EXPECT_GE(checked, 21);
    reset_process_statics();
    fs::remove_all(profile);
}

}  // namespace
}  // namespace fh
