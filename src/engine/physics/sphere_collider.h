/*
 * A collider whose only own data is a radius, from which shape() makes its description on demand.
 */
#pragma once
#include "engine/physics/collider.h"

namespace fh {

class SphereCollider : public Collider {
public:
    static void bind(Binding<SphereCollider>& b);

    float radius() const { return radius_; }
    void set_radius(float r);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace fh
