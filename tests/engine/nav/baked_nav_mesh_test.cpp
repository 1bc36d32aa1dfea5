/*
 * Checks that a navigation mesh saved by one world is loaded by the next one with the same
 * geometry, and that a missing match or a damaged file leads to a fresh build with a logged
 * reason. Each call to level() makes a new world over the same temporary folder, so the baked file
 * is all that passes from one to the next. Baking is on only where a test asks for it, so later
 * levels leave that file as it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/assets.h"

namespace fh {
namespace {

// One level's worth of ground with a wall, in a world whose data folder holds the baked meshes.
class BakedMesh : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("fh_baked_nav_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::unique_ptr<World> level(float wall_x = 0, bool bake = false) {
        auto w = std::make_unique<World>();
        w->add_system<Assets>(root);
        w->system<Navigation>().bake_on_build = bake;
        box(*w, {0, -0.5f, 0}, {40, 1, 40});
        box(*w, {wall_x, 1, 0}, {2, 2, 10});
        w->create_object("surface").add_component<NavMeshSurface>().baked_folder = "navmesh";
        // The surface is ready only after a step, so callers get a world whose mesh has been
        // loaded or built.
        w->step(1 / 60.f);
        return w;
    }
    static void box(World& w, vec3 at, vec3 size) {
        GameObject& o = w.create_object("box");
        o.transform().set_position(at);
        o.add_component<BoxCollider>().set_size(size);
    }
    std::vector<std::filesystem::path> baked_files() const {
        std::vector<std::filesystem::path> out;
        // Iterating a folder that doesn't exist would throw; before the first bake the list is
        // simply empty.
        if (std::filesystem::exists(root / "navmesh"))
            for (const auto& e : std::filesystem::directory_iterator(root / "navmesh")) out.push_back(e.path());
        return out;
    }
    std::filesystem::path root;
};

TEST_F(BakedMesh, ABakedMeshLoadsInsteadOfABuildAndFindsTheSamePaths) {
    LogCapture log;
    auto baking = level(0, true);
    ASSERT_EQ(baked_files().size(), 1u);
    const auto built_path = baking->system<Navigation>().calculate_path({-6, 0, 0}, {6, 0, 0});

    auto loaded = level();
    Navigation& nav = loaded->system<Navigation>();
    EXPECT_TRUE(nav.loaded_from_bake());
    EXPECT_EQ(nav.calculate_path({-6, 0, 0}, {6, 0, 0}), built_path);
    // A straight path would have just its two ends, so a third point proves a corner.
    EXPECT_GT(built_path.size(), 2u) << "the path goes round the wall";
}

TEST_F(BakedMesh, ChangedGeometryOrADamagedFileBuildsTheMeshAndSaysWhy) {
    // The world is dropped at once; only the file it baked is wanted.
    level(0, true);
    LogCapture log;
    auto moved = level(5);
    EXPECT_FALSE(moved->system<Navigation>().loaded_from_bake()) << "a moved wall is other geometry";
    EXPECT_TRUE(moved->system<Navigation>().has_mesh());
    EXPECT_TRUE(log.contains("no baked mesh"));

    const auto file = baked_files().front();
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    // The wall is back at 0, so the geometry matches the bake again and the damage is the only
    // thing left to refuse.
    auto damaged = level();
    EXPECT_FALSE(damaged->system<Navigation>().loaded_from_bake());
    EXPECT_TRUE(damaged->system<Navigation>().has_mesh());
    EXPECT_TRUE(log.contains("cut short"));

    // The file keeps its name, so it is still found. The temporary stream closes at the end of
    // this statement, which gets the words to disk before the next level reads them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh at all, just some words";
    auto foreign = level();
    EXPECT_TRUE(foreign->system<Navigation>().has_mesh());
    EXPECT_TRUE(log.contains("not a baked mesh"));
}

}  // namespace
}  // namespace fh
