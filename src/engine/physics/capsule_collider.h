#pragma once
#include "engine/physics/collider.h"

namespace fh {

class CapsuleCollider : public Collider {
public:
    static void bind(Binding<CapsuleCollider>& b);

    float radius() const { return radius_; }
    void set_radius(float r);
    // End to end, caps included.
    float height() const { return height_; }
    void set_height(float h);
    // 0: along x, 1: along y, 2: along z.
    int direction() const { return direction_; }
    void set_direction(int axis);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace fh
