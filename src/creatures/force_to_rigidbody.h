#pragma once
// Pushes a body sideways along its own x axis for a few seconds, then freezes it.
#include "engine/core/component.h"

namespace fh {

class force_to_rigidbody : public Component {
public:
    float force = 5;

    static void bind(Binding<force_to_rigidbody>& b);

    void start();
    void update();

    void make_kinematics();

private:
    void push();
    Routine freeze_later();
};

}  // namespace fh
