/*
 * Copies the stored music and sound settings into process-wide mute flags at creation; a flag is
 * true only for "yes".
 */
#include "level/game_manager1.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void GameManager1::awake() {
    const PrefStore& prefs = world().system<PrefStore>();
    isMusicMute = prefs.get_string(key::Music) == "yes";
    isSoundMute = prefs.get_string(key::Audio) == "yes";
}

FH_REGISTER_COMPONENT(GameManager1);

}  // namespace fh
