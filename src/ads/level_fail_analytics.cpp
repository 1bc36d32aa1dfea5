/*
 * Sends the stored failure count of the current level, then raises it by one, for levels 1 to 5.
 * The event name starts with the account tag from the server object, so without that object
 * nothing is sent or counted.
 */
#include "ads/level_fail_analytics.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/level_events.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_manager.h"
#include "level/game_names.h"

namespace fh {

namespace {
constexpr int reported_levels = 5;
}

void Level_Fail_Analytics::bind(Binding<Level_Fail_Analytics>& b) {
    b.field("server_script", &Level_Fail_Analytics::server_script);
}

void Level_Fail_Analytics::start() {
    server_script = find_server_script(world());
    const Get_Data_From_Server* server = server_script.get();
    const int n = GameManager::level_no;
    if (!server || n < 1 || n > reported_levels) return;
    PrefStore& prefs = world().system<PrefStore>();
    const std::string failed = key::level_fail_count(n);
    const int failures = prefs.get_int(failed);
    // The event carries the count before this failure: with 2 stored it sends 2, and 3 is stored
    // next.
    send_level_event(world(), server->account_name_is + "_Level_no_" + std::to_string(n), "_Fail_count_is", failures);
    prefs.set_int(failed, failures + 1);
}

FH_REGISTER_COMPONENT(Level_Fail_Analytics);

}  // namespace fh
