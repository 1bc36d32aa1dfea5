#pragma once
// A named list of spawn transforms: the helicopter and armoured-car spawn sets of a soldier
// level, found by the spawner through their tags.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class class_of_trans : public Component {
public:
    std::vector<ObjectRef> trasn;

    static void bind(Binding<class_of_trans>& b);
};

}  // namespace fh
