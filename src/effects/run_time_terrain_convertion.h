#pragma once
// Turns the level terrain into meshes on the first frame: one mesh on this object, or one
// child per chunk, each optionally with a mesh collider; the terrain's own drawing stops.
#include "engine/core/component.h"
#include "engine/visual/terrain_mesh.h"

namespace fh {

class MeshRenderer;
class TerrainCollider;

class RunTime_Terrain_Convertion : public Component {
public:
    ObjectRef sourceTerrain;  // carries the TerrainCollider
    TerrainConvertInfo convertInfo;
    bool generateBasemap = true;  // draw with the terrain's own material rather than the default one
    bool attachMeshCollider = false;

    static void bind(Binding<RunTime_Terrain_Convertion>& b);

    void start();

private:
    void place(GameObject& holder, const TerrainChunk& chunk, const std::string& material);
};

}  // namespace fh
