/*
 * Turns an ad kind into one analytics event and a stored running count per kind. The event name is
 * built from the account name held by the server component, so without that component an ad is
 * neither reported nor counted.
 */
#include "ads/ads_count_analytics.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/level_events.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void Ads_Count_Analytics::bind(Binding<Ads_Count_Analytics>& b) {
    b.field("server_script", &Ads_Count_Analytics::server_script);
    b.op<&Ads_Count_Analytics::Push_Ad_Data>("Push_Ad_Data");
}

void Ads_Count_Analytics::Push_Ad_Data(std::string_view Ad_is) {
    struct Kind {
        std::string_view name, counter, suffix;
    };
    static constexpr Kind kinds[] = {{"admob", key::Admob_ad_count, "_For_Admob"},
                                     {"vanta", key::Vanta_ad_count, "_For_Vanta"},
                                     {"home", key::Home_ad_count, "_For_Home"},
                                     {"reward", key::Reward_ad_count, "_For_Reward"}};
    // Looked up again while the reference is empty, so a component that appears later is still
    // found.
    if (!server_script.get()) server_script = find_server_script(world());
    const Get_Data_From_Server* server = server_script.get();
    if (!server) return;
    for (const Kind& k : kinds) {
        if (k.name != Ad_is) continue;
        PrefStore& prefs = world().system<PrefStore>();
        // The event carries the count before this ad: a stored 4 is sent as 4, then 5 is stored.
        const int count = prefs.get_int(k.counter);
        send_level_event(world(), server->account_name_is + std::string(k.suffix), "_Ad_count", count);
        prefs.set_int(k.counter, count + 1);
    }
}

FH_REGISTER_COMPONENT(Ads_Count_Analytics);

}  // namespace fh
