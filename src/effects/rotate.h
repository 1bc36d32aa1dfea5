#pragma once
// Spins an object. About y it turns a fixed amount each frame (a decoration that should not
// stop in slow motion); about x or z it turns by game time.
#include <string>

#include "engine/core/component.h"

namespace fh {

class rotate : public Component {
public:
    std::string rotate_along = "y";
    float speed = 10;  // degrees a frame about y, degrees a second about x or z

    static void bind(Binding<rotate>& b);

    void update();
};

}  // namespace fh
