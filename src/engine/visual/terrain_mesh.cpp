/*
 * Cuts one square grid of height samples into equal height-field mesh descriptions, each with its
 * name and centre. It only prepares the descriptions; no vertices are built here.
 */
#include "engine/visual/terrain_mesh.h"

#include <algorithm>

namespace fh {

void TerrainConvertInfo::bind(FieldList<TerrainConvertInfo>& f) {
    f.field("chunks_per_side", &TerrainConvertInfo::chunks_per_side).range(1, 64);
}

std::vector<TerrainChunk> convert_terrain(int resolution, vec3 size, const std::vector<float>& heights,
                                          const TerrainConvertInfo& info) {
    const int cells = resolution - 1;
    if (cells < 1 || heights.size() != static_cast<std::size_t>(resolution) * resolution) return {};
    // Chunks are square and equal: the count per side comes down to one that divides the cells.
    int chunks = std::clamp(info.chunks_per_side, 1, cells);
    while (cells % chunks != 0) --chunks;
    // With 65 samples there are 64 cells, so a request for 5 chunks per side drops to 4, each 16
    // cells wide. The search ends at 1 at the latest, which divides any count.
    const int n = cells / chunks;
    const vec2 cell{size.x / float(cells), size.z / float(cells)};
    std::vector<TerrainChunk> out;
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            TerrainChunk chunk;
            chunk.name = "chunk_" + std::to_string(cx) + "_" + std::to_string(cz);
            // cell.y is the spacing along z. With 16 cells per chunk and a spacing of 2, chunk 1
            // is centred at (16 + 8) * 2 = 48.
            chunk.centre = {(float(cx * n) + float(n) / 2) * cell.x, 0, (float(cz * n) + float(n) / 2) * cell.y};
            chunk.mesh.shape = MeshShape::HeightField;
            chunk.mesh.resolution = n;
            chunk.mesh.size = {float(n) * cell.x, size.y, float(n) * cell.y};
            // Neighbours share the samples on their common edge, so the pieces meet.
            chunk.mesh.heights.reserve(static_cast<std::size_t>(n + 1) * (n + 1));
            // Rows run over z with x innermost, the order MeshDesc expects.
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    chunk.mesh.heights.push_back(heights[static_cast<std::size_t>(cz * n + j) * resolution + cx * n + i]);
            out.push_back(std::move(chunk));
        }
    return out;
}

}  // namespace fh
