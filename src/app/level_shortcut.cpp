#include "app/level_shortcut.h"

#include "ads/preloadingscene.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/first_run_prefs.h"
#include "level/game_manager.h"

namespace fh {

void prepare_level_shortcut(World& world, int level) {
    PrefStore& prefs = world.system<PrefStore>();
    // The start-up scene's own data leaves can_show_direct_rate_us and doNotIncreaseCoins off.
    set_player_prefs(prefs, FirstRunDefaults::start_up(
                                preloadingscene::start_up_coins(preloadingscene::development_build, false), false));
    if (!prefs.has_key("levels_unlocked")) prefs.set_int("levels_unlocked", 1);
    GameManager::ChapterNum = (level + levels_in_chapter - 1) / levels_in_chapter;
    GameManager::level_no = level;
}

}  // namespace fh
