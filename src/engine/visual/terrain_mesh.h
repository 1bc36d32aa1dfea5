#pragma once
// Terrain to meshes: a height field of `resolution` x `resolution` samples over `size` (corner
// at the origin, heights 0..1 of size.y) cut into square chunks of drawable height-field
// meshes that share their edge samples, so the pieces meet without seams.
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/visual/mesh.h"

namespace fh {

struct TerrainConvertInfo {
    int chunks_per_side = 1;

    static void bind(FieldList<TerrainConvertInfo>& f);
};

struct TerrainChunk {
    std::string name;  // "chunk_<x>_<z>"
    vec3 centre{0};    // in the terrain's space
    MeshDesc mesh;     // a height field centred on `centre`
};

// Empty when the samples do not match the resolution.
std::vector<TerrainChunk> convert_terrain(int resolution, vec3 size, const std::vector<float>& heights,
                                          const TerrainConvertInfo& info);

}  // namespace fh
