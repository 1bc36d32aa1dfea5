/*
 * Builds a mesh from the component's shape fields on demand and keeps it until one of them
 * changes. mesh() compares the live fields with the snapshot of the last build; on a mismatch it
 * takes a new snapshot through desc() and rebuilds from that.
 */
#include "engine/visual/mesh_renderer.h"

namespace fh {

void MeshRenderer::bind(Binding<MeshRenderer>& b) {
    b.base<Renderer>();
    b.field("shape", &MeshRenderer::shape).range(0, 5)
        .field("size", &MeshRenderer::size).at_least(0)
        .field("radius", &MeshRenderer::radius).at_least(0)
        .field("height", &MeshRenderer::height).at_least(0)
        .field("segments", &MeshRenderer::segments).range(3, 256)
        .field("resolution", &MeshRenderer::resolution).range(1, 1024)
        .field("heights", &MeshRenderer::heights);
}

MeshDesc MeshRenderer::desc() const {
    MeshDesc d;
    d.shape = shape;
    d.size = size;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    d.resolution = resolution;
    d.heights = heights;
    return d;
}

const Mesh& MeshRenderer::mesh() {
    // Must cover each field desc() copies: one left out here could change and still return the old
    // mesh.
    const bool same = built_once_ && built_.shape == shape && built_.size == size && built_.radius == radius &&
                      built_.height == height && built_.segments == segments && built_.resolution == resolution &&
                      built_.heights == heights;
    if (!same) {
        built_ = desc();
        mesh_ = build_mesh(built_);
        built_once_ = true;
    }
    return mesh_;
}

FH_REGISTER_COMPONENT(MeshRenderer);

}  // namespace fh
