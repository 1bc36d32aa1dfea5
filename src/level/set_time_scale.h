#pragma once
// Every change of the game's time scale made by the hunt goes through here, so the run trace
// sees each one.
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace fh {

inline void set_time_scale(World& world, float value) {
    world.time().scale = value;
    trace(world, "time_scale", {{"value", double(value)}});
}

}  // namespace fh
