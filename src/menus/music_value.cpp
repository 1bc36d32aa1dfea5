/*
 * Binds the shared volume setting to music's key and static.
 */
#include "menus/music_value.h"

#include "level/game_manager1.h"

namespace fh {

music_value::music_value() : VolumeSetting("music_value", GameManager1::music_volume) {}

FH_REGISTER_COMPONENT(music_value);

}  // namespace fh
