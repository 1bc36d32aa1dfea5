/*
 * Reports a level only when its number equals a stored counter, then advances the counter, so a
 * replayed level is not reported again.
 */
#include "ads/level_start_analytics.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/level_events.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_manager.h"
#include "level/game_names.h"

namespace fh {

void level_Start_analytics::bind(Binding<level_Start_analytics>& b) {
    b.field("server_script", &level_Start_analytics::server_script);
}

void level_Start_analytics::start() {
    server_script = find_server_script(world());
    // Done ahead of the server check, so level 0 becomes 1 even when nothing can be reported.
    if (GameManager::level_no <= 0) GameManager::level_no += 1;
    const Get_Data_From_Server* server = server_script.get();
    if (!server) return;
    PrefStore& prefs = world().system<PrefStore>();
    const int next = prefs.get_int(key::level_start_count);
    // With 3 stored, only level 3 is reported and 4 is stored; level 2 or 5 leaves the counter
    // alone.
    if (next != GameManager::level_no) return;
    send_level_event(world(), server->account_name_is + "_Level_Start", "level_number", next);
    prefs.set_int(key::level_start_count, next + 1);
}

FH_REGISTER_COMPONENT(level_Start_analytics);

}  // namespace fh
