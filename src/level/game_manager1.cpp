#include "level/game_manager1.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void GameManager1::reset_statics() {
    isMusicMute = false;
    isSoundMute = false;
    music_volume = 0;
    sound_volume = 0;
    sen_volume = 0;
    lang_tick = 0;
    make_weapon_selection = false;
}

void GameManager1::awake() {
    const PrefStore& prefs = world().system<PrefStore>();
    isMusicMute = prefs.get_string(key::Music) == "yes";
    isSoundMute = prefs.get_string(key::Audio) == "yes";
}

FH_REGISTER_COMPONENT(GameManager1);

}  // namespace fh
