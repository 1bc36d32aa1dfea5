#pragma once
// The level layout. Its statics are the level-goal counters that the creatures, the gun and
// the end-of-level check share.
#include "engine/core/component.h"

namespace fh {

class array_start_pos : public Component {
public:
    static inline int EnemiesToKillInThisLevel = 1;
    static inline int EnmeisToKilledIdle = 1;
    // Set by a layout whose first wave must wait for the player's first shot; only a shot
    // clears it.
    static inline bool CupulsoryToKill = false;

    static void reset_statics();
};

}  // namespace fh
