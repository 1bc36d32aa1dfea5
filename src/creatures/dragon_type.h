#pragma once
#include "engine/core/reflect.h"

namespace fh {

// Hits a chasing creature still needs, minus one.
enum class DragonType { SingleShotEnmey = 0, DoubleShotEnemy = 1, TripleShotEnemy = 2 };
FH_ENUM_NAMES(DragonType, "SingleShotEnmey", "DoubleShotEnemy", "TripleShotEnemy");

}  // namespace fh
