#include "menus/store.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"

namespace fh {

void store::awake() {
    is_store_selected = false;
    // Defaults for a level scene that runs before the menu ever did.
    PrefStore& prefs = world().system<PrefStore>();
    const std::pair<const char*, int> defaults[] = {{"total_coins", 0},     {"air_strike_count", 4},
                                                    {"medic_pack_count", 2}, {"armour_selected", -1},
                                                    {"armour_equipped", 0},  {"rate_us_pressed", 0}};
    for (const auto& [key, value] : defaults)
        if (!prefs.has_key(key)) prefs.set_int(key, value);
}

FH_REGISTER_COMPONENT(store);

}  // namespace fh
