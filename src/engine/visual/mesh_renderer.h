#pragma once
// A renderer of a procedural mesh: the shape and its sizes are data, the vertex data is built
// on first use and again whenever those fields change.
#include <vector>

#include "engine/visual/mesh.h"
#include "engine/visual/renderer.h"

namespace fh {

class MeshRenderer : public Renderer {
public:
    MeshShape shape = MeshShape::Box;
    vec3 size{1};
    float radius = 0.5f;
    float height = 2;
    int segments = 24;
    int resolution = 1;
    std::vector<float> heights;

    static void bind(Binding<MeshRenderer>& b);

    const Mesh& mesh();
    MeshDesc desc() const;

private:
    Mesh mesh_;
    MeshDesc built_;
    bool built_once_ = false;
};

}  // namespace fh
