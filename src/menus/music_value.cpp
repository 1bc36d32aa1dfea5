/*
 * Ties the inherited volume setting to the music key and GameManager1's music volume.
 */
#include "menus/music_value.h"

#include "level/game_manager1.h"
#include "level/game_names.h"

namespace fh {

music_value::music_value() : VolumeSetting(key::music_value, GameManager1::music_volume) {}

FH_REGISTER_COMPONENT(music_value);

}  // namespace fh
