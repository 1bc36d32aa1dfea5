/*
 * Detaches the object by giving its transform a null parent in start.
 */
#include "effects/disbale_parent.h"

#include "engine/core/game_object.h"

namespace fh {

void disbale_parent::start() { transform().set_parent(nullptr); }

FH_REGISTER_COMPONENT(disbale_parent);

}  // namespace fh
