#include "level/game_manager.h"

namespace fh {

void GameManager::reset_statics() {
    level_no = 0;
    ChapterNum = 1;
    Time_to_over = 0;
    soldier_killed = 0;
    humvee_destroyed = 0;
    heli_destroyed = 0;
    waves_completed = false;
    level_start_count = 0;
}

void GameManager::on_enable() { soldier_killed = 0; }

void GameManager::start() {
    humvee_destroyed = 0;
    heli_destroyed = 0;
    soldier_killed = 0;
    waves_completed = false;
}

FH_REGISTER_COMPONENT(GameManager);

}  // namespace fh
