#include "level/process_statics.h"

#include "level/array_start_pos.h"
#include "level/game_data.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"

namespace fh {

void reset_process_statics() {
    GameManager::reset_statics();
    array_start_pos::reset_statics();
    GameManager1::reset_statics();
    game_data::reset_statics();
}

}  // namespace fh
