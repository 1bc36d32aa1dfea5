#include "level/array_start_pos.h"

namespace fh {

void array_start_pos::reset_statics() {
    EnemiesToKillInThisLevel = 1;
    EnmeisToKilledIdle = 1;
    CupulsoryToKill = false;
}

FH_REGISTER_COMPONENT(array_start_pos);

}  // namespace fh
