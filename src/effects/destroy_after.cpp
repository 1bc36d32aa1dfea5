/*
 * Hands the world one delayed destroy request in start, so a later change to destroy_time does not
 * move the deadline.
 */
#include "effects/destroy_after.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void destroy_after::bind(Binding<destroy_after>& b) {
    b.field("destroy_time", &destroy_after::destroy_time).range(0, 86400);
}

void destroy_after::start() { world().destroy(game_object(), static_cast<float>(destroy_time)); }

FH_REGISTER_COMPONENT(destroy_after);

}  // namespace fh
