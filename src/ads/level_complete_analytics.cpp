/*
 * Reports a won level as an analytics event named after the account, and sends nothing when no
 * server object is found.
 */
#include "ads/level_complete_analytics.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/level_events.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_manager.h"
#include "level/game_names.h"

namespace fh {

void level_complete_analytics::bind(Binding<level_complete_analytics>& b) {
    b.field("server_script", &level_complete_analytics::server_script);
}

void level_complete_analytics::start() {
    server_script = find_server_script(world());
    const Get_Data_From_Server* server = server_script.get();
    if (!server) return;
    // Replays of older levels stay silent: with 4 stored in levels_unlocked, a win of level 3
    // sends nothing and a win of level 4 is reported.
    if (GameManager::level_no >= world().system<PrefStore>().get_int(key::levels_unlocked))
        send_level_event(world(), server->account_name_is + "_Level_Complete", "level_number", GameManager::level_no);
}

FH_REGISTER_COMPONENT(level_complete_analytics);

}  // namespace fh
