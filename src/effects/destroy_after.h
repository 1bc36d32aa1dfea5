#pragma once
// Destroys its object a fixed number of game seconds after it appears.
#include "engine/core/component.h"

namespace fh {

class destroy_after : public Component {
public:
    int destroy_time = 0;  // seconds

    static void bind(Binding<destroy_after>& b);

    void start();
};

}  // namespace fh
