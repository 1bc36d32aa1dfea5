#pragma once

namespace fh {

// Hits a chasing creature still needs, minus one.
enum class DragonType { SingleShotEnmey = 0, DoubleShotEnemy = 1, TripleShotEnemy = 2 };

}  // namespace fh
