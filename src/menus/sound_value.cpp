/*
 * Ties the inherited volume setting to the sound key and GameManager1's sound volume.
 */
#include "menus/sound_value.h"

#include "level/game_manager1.h"
#include "level/game_names.h"

namespace fh {

sound_value::sound_value() : VolumeSetting(key::sound_value, GameManager1::sound_volume) {}

FH_REGISTER_COMPONENT(sound_value);

}  // namespace fh
