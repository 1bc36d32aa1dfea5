/*
 * A box collider that keeps full side lengths; append_world_triangles() halves them around the
 * centre and emits twelve triangles.
 */
#pragma once
#include "engine/physics/collider.h"

namespace fh {

class BoxCollider : public Collider {
public:
    static void bind(Binding<BoxCollider>& b);

    vec3 size() const { return size_; }
    void set_size(vec3 s);

    ColliderShape shape() const override;
    void append_world_triangles(std::vector<vec3>& out) const override;

private:
    vec3 size_{1};
};

}  // namespace fh
