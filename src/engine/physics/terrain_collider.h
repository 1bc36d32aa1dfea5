#pragma once
// A height field whose corner is the object's origin: `resolution` samples per side spread
// over size.x (along x) and size.z (along z), each height 0..1 of size.y.
#include "engine/physics/collider.h"

namespace fh {

class TerrainCollider : public Collider {
public:
    static void bind(Binding<TerrainCollider>& b);

    int resolution() const { return resolution_; }
    vec3 size() const { return size_; }
    const std::vector<float>& heights() const { return heights_; }
    // Rows along z of samples along x; a wrong count is logged and read as flat.
    void set_heights(int resolution, vec3 size, std::vector<float> heights);
    // Terrain height at a world point's x and z, in world units (0 outside).
    float height_at(vec3 world_point) const;

    ColliderShape shape() const override;
    void append_world_triangles(std::vector<vec3>& out) const override;

private:
    float sample(int x, int z) const;
    int resolution_ = 2;
    vec3 size_{10, 1, 10};
    std::vector<float> heights_;
};

}  // namespace fh
