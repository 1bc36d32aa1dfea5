/*
 * start reads the heights from the source's TerrainCollider, has convert_terrain cut them into
 * chunks, and lines this object up with the source. place then gives each chunk's holder a
 * renderer and, if asked, a collider. When there is nothing to convert, it logs the reason and
 * stops.
 */
#include "effects/run_time_terrain_convertion.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/visual/mesh_renderer.h"

namespace fh {

namespace {
constexpr const char* default_terrain_material = "terrain";
}

void RunTime_Terrain_Convertion::bind(Binding<RunTime_Terrain_Convertion>& b) {
    b.field("sourceTerrain", &RunTime_Terrain_Convertion::sourceTerrain)
        .field("convertInfo", &RunTime_Terrain_Convertion::convertInfo)
        .field("generateBasemap", &RunTime_Terrain_Convertion::generateBasemap)
        .field("attachMeshCollider", &RunTime_Terrain_Convertion::attachMeshCollider);
}

void RunTime_Terrain_Convertion::start() {
    GameObject* source = sourceTerrain.get();
    const TerrainCollider* terrain = source ? source->get_component<TerrainCollider>() : nullptr;
    if (!terrain) {
        log_line("RunTime_Terrain_Convertion on " + game_object().path() + " has no terrain to convert");
        return;
    }
    const std::vector<TerrainChunk> chunks =
        convert_terrain(terrain->resolution(), terrain->size(), terrain->heights(), convertInfo);
    // Nothing has been moved or hidden yet, so giving up here leaves the terrain as it was.
    if (chunks.empty()) {
        log_line("RunTime_Terrain_Convertion: the terrain of " + source->path() + " has no usable heights");
        return;
    }
    MeshRenderer* drawn = source->get_component<MeshRenderer>();
    // The terrain's own material can be used only if the source has a MeshRenderer; without one
    // the default is taken even with generateBasemap on.
    const std::string material = generateBasemap && drawn ? drawn->material_name : default_terrain_material;
    // The meshes sit where the terrain is, whatever this object's own place. Meshes are centred
    // on their object, the terrain starts at its corner.
    const Transform& at = source->transform();
    // A single chunk uses this object as its holder, so its centre is converted to world space.
    // With an unrotated, unscaled terrain at (100, 0, 0), a centre of (50, 0, 50) puts this object
    // at (150, 0, 50).
    if (chunks.size() == 1) {
        transform().set_position_and_rotation(at.transform_point(chunks.front().centre), at.rotation());
        place(game_object(), chunks.front(), material);
    } else {
        // With several chunks this object takes the terrain's corner, so that each centre can
        // serve as a child's local position.
        transform().set_position_and_rotation(at.position(), at.rotation());
        for (const TerrainChunk& chunk : chunks) place(world().create_object(chunk.name, &transform()), chunk, material);
    }
    // Only the drawing is switched off; the TerrainCollider is left as it is, whether or not mesh
    // colliders were added.
    if (drawn) drawn->set_enabled(false);
}

void RunTime_Terrain_Convertion::place(GameObject& holder, const TerrainChunk& chunk, const std::string& material) {
    // start has already placed this object; setting its local position here would move it off the
    // terrain.
    if (&holder != &game_object()) holder.transform().set_local_position(chunk.centre);
    auto& renderer = holder.add_component<MeshRenderer>();
    renderer.shape = chunk.mesh.shape;
    renderer.size = chunk.mesh.size;
    renderer.resolution = chunk.mesh.resolution;
    renderer.heights = chunk.mesh.heights;
    renderer.material_name = material;
    if (!attachMeshCollider) return;
    // Built only when a collider is wanted, since the renderer is given the shape and heights
    // instead.
    const Mesh mesh = build_mesh(chunk.mesh);
    std::vector<int> triangles(mesh.indices.begin(), mesh.indices.end());
    holder.add_component<MeshCollider>().set_mesh(mesh.positions, std::move(triangles));
}

FH_REGISTER_COMPONENT(RunTime_Terrain_Convertion);

}  // namespace fh
