#pragma once
// Takes its object out of its parent when shown, keeping where it is in the world.
#include "engine/core/component.h"

namespace fh {

class remove_parent : public Component {
public:
    void on_enable();
};

}  // namespace fh
