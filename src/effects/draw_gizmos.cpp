/*
 * Binds the marker's colour and size and registers it, with no per-frame work.
 */
#include "effects/draw_gizmos.h"

namespace fh {

void draw_gizmos::bind(Binding<draw_gizmos>& b) {
    b.field("color", &draw_gizmos::color).field("size", &draw_gizmos::size).range(0, 1000);
}

FH_REGISTER_COMPONENT(draw_gizmos);

}  // namespace fh
