#pragma once
// An object that exists once for the whole run: the first copy survives scene loads, and any
// copy a later load of its scene brings is destroyed at once.
#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class infinite_object : public Component {
public:
    static inline ProcessStatic<bool> objCreated{false};

    void awake();
};

}  // namespace fh
