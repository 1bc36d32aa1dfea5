#pragma once
// The rigid bodies of a creature's limp body: held kinematic until the body is let go, then
// left to physics for a second before the object goes.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Rigidbody;

class RagdollController : public Component {
public:
    std::vector<Ref<Rigidbody>> _rigidbodies;

    static void bind(Binding<RagdollController>& b);

    void awake();
    void update();

    // Every rigid body of the object and its children, gathered on first use.
    const std::vector<Ref<Rigidbody>>& rigidbodies();
    void DisableRagdoll();
    void EnableRagdoll();
    void DebugRagdoll();

private:
    Routine destroy_after_fall();
    bool gathered_ = false;
};

}  // namespace fh
