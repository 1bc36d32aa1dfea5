#pragma once
// Pushes a wreck once, against the player's facing direction, when `Go` is set.
#include "engine/core/component.h"

namespace fh {

class addforceplanecrash : public Component {
public:
    bool Go = false;
    ObjectRef Player;

    static constexpr float push = 200;

    static void bind(Binding<addforceplanecrash>& b);

    void update();
};

}  // namespace fh
