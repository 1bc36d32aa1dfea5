/*
 * Turns a small height-map terrain into a grid of chunk meshes and checks that they look and
 * collide like the original. The first test goes through the component in a world and casts rays
 * down at the result; the second calls convert_terrain directly for chunk counts and bad input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "effects/run_time_terrain_convertion.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/terrain_collider.h"
#include "engine/scene/scene_loader.h"
#include "engine/visual/mesh_renderer.h"

namespace fh {
namespace {

// A 9 x 9 terrain, 40 x 40 units, with a hill in the middle; the converter cuts it in 2 x 2.
TEST(TerrainConvertion, ChunksFollowTheTerrainAndCollideWhereItDoes) {
    World world;
    std::vector<float> heights(81, 0.f);
    // Samples stand 5 units apart, so the peak lies at world (0, 30). The rays below should meet
    // heights of 6, 2.1 and 0.9.
    for (int z = 0; z < 9; ++z)
        for (int x = 0; x < 9; ++x) heights[z * 9 + x] = std::max(0.f, 1.f - 0.25f * float(std::abs(x - 4) + std::abs(z - 4)));
    GameObject& land = world.create_object("land");
    land.transform().set_position({-20, 0, 10});
    land.add_component<TerrainCollider>().set_heights(9, {40, 6, 40}, heights);
    land.add_component<MeshRenderer>().material_name = "ground_2";
    GameObject& converter = world.create_object("converter");
    auto& convert = converter.add_component<RunTime_Terrain_Convertion>();
    convert.sourceTerrain = &land;
    convert.convertInfo.chunks_per_side = 2;
    convert.attachMeshCollider = true;
    // The conversion happens in this step, so the source and settings must be given before it.
    world.step(1 / 60.f);

    ASSERT_EQ(converter.transform().children().size(), 4u);
    EXPECT_FALSE(land.get_component<MeshRenderer>()->enabled()) << "the meshes draw the terrain now";
    for (Transform* child : converter.transform().children()) {
        auto* r = child->game_object().get_component<MeshRenderer>();
        ASSERT_NE(r, nullptr) << child->game_object().name();
        EXPECT_EQ(r->material_name, "ground_2");
        // Eight cells a side over two chunks leave four each.
        EXPECT_EQ(r->resolution, 4);
    }
    // The chunk meshes collide at the terrain's own height, on the hill top and on its slope.
    auto* terrain = land.get_component<TerrainCollider>();
    // Switched off so that the rays can meet only the chunks; it still answers height_at as the
    // reference.
    terrain->set_enabled(false);
    for (const vec3 p : {vec3{0, 0, 30}, vec3{-7, 0, 24}, vec3{9, 0, 38}}) {
        const auto hit = world.system<PhysicsWorld>().raycast({p.x, 50, p.z}, {0, -1, 0}, 100);
        ASSERT_TRUE(hit.has_value()) << p.x << "," << p.z;
        EXPECT_NEAR(hit->point.y, terrain->height_at(p), 0.05f) << p.x << "," << p.z;
    }
}

TEST(TerrainConvertion, ChunkCountsThatDoNotDivideTheTerrainComeDownToOneThatDoes) {
    const std::vector<float> flat(81, 0.5f);
    EXPECT_EQ(convert_terrain(9, {8, 1, 8}, flat, {3}).size(), 4u) << "8 cells: 3 per side becomes 2";
    EXPECT_EQ(convert_terrain(9, {8, 1, 8}, flat, {8}).size(), 64u);
    // Nine samples a side need 81 heights; with ten the result is empty.
    EXPECT_TRUE(convert_terrain(9, {8, 1, 8}, std::vector<float>(10), {2}).empty());
}

}  // namespace
}  // namespace fh
