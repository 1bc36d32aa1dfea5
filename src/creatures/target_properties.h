#pragma once
// Marks a soldier's firing position as cover: a blocker the soldier crouches behind, or a
// pillar it waits at and then steps out from, to `pillar_new_destination`, to fire.
#include "engine/core/component.h"

namespace fh {

class target_properties : public Component {
public:
    ObjectRef pillar_new_destination;
    bool is_pillar = false;
    bool is_blocker = false;

    static void bind(Binding<target_properties>& b);

    GameObject* get_pillar_new_destination() const { return pillar_new_destination.get(); }
};

}  // namespace fh
