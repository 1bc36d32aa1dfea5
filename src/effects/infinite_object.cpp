/*
 * awake decides by a class-wide flag: the first object claims it, and later ones destroy
 * themselves until reset_statics clears it.
 */
#include "effects/infinite_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void infinite_object::awake() {
    if (objCreated) {
        world().destroy(game_object());
        return;
    }
    world().keep_on_load(game_object());
    objCreated = true;
}

FH_REGISTER_COMPONENT(infinite_object);

}  // namespace fh
