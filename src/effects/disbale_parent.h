#pragma once
// Takes its object out of its parent on its first frame, keeping where it is in the world.
#include "engine/core/component.h"

namespace fh {

class disbale_parent : public Component {
public:
    void start();
};

}  // namespace fh
