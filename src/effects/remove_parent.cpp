/*
 * Clears the parent on every enable, so an object parented again is released when next shown.
 */
#include "effects/remove_parent.h"

#include "engine/core/game_object.h"

namespace fh {

void remove_parent::on_enable() { transform().set_parent(nullptr); }

FH_REGISTER_COMPONENT(remove_parent);

}  // namespace fh
