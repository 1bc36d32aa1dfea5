#pragma once
// An object that exists once for the whole run: the first copy survives scene loads, and any
// copy a later load of its scene brings is destroyed at once.
#include "engine/core/component.h"

namespace fh {

class infinite_object : public Component {
public:
    static inline bool objCreated = false;
    static void reset_statics() { objCreated = false; }

    void awake();
};

}  // namespace fh
