#pragma once
// The legacy in-level shop on the HUD object. For now it does what the level relies on when it
// is created: the first-run defaults of the keys it owns.
#include "engine/core/component.h"

namespace fh {

class store : public Component {
public:
    bool is_store_selected = false;

    void awake();
};

}  // namespace fh
