#include "app/level_shortcut.h"

#include "ads/preloadingscene.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/first_run_prefs.h"

namespace fh {

void prepare_level_shortcut(World& world) {
    // The start-up scene's own data leaves can_show_direct_rate_us and doNotIncreaseCoins off.
    set_player_prefs(world.system<PrefStore>(),
                     FirstRunDefaults::start_up(preloadingscene::start_up_coins(preloadingscene::development_build, false),
                                                false));
}

}  // namespace fh
