#include "ads/preloadingscene.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/first_run_prefs.h"

namespace fh {

void preloadingscene::bind(Binding<preloadingscene>& b) {
    b.field("dialog", &preloadingscene::dialog)
        .field("loading_panel", &preloadingscene::loading_panel)
        .field("ads_obj", &preloadingscene::ads_obj)
        .field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us)
        .field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins)
        .field("can_ignour_country", &preloadingscene::can_ignour_country)
        .field("default_coins", &preloadingscene::default_coins);
    b.op<&preloadingscene::set_player_prefs>("set_player_prefs");
    b.op<&preloadingscene::start_loading>("start_loading");
    b.op<&preloadingscene::MakeTestingModeEnable>("MakeTestingModeEnable");
}

void preloadingscene::awake() {
    can_ignour_country = development_build;
    default_coins = start_up_coins(development_build, doNotIncreaseCoins);
}

void preloadingscene::MakeTestingModeEnable() {
    can_ignour_country = true;
    default_coins = start_up_coins(true, doNotIncreaseCoins);
}

void preloadingscene::start() {
    // Consent is asked once per install.
    const bool answered = world().system<PrefStore>().has_key("PlayerConsent");
    if (GameObject* d = dialog.get()) d->set_active(!answered);
    if (answered) start_loading();
    set_player_prefs();
}

void preloadingscene::set_player_prefs() {
    fh::set_player_prefs(world().system<PrefStore>(), FirstRunDefaults::start_up(default_coins, can_show_direct_rate_us));
}

void preloadingscene::start_loading() {
    if (GameObject* panel = loading_panel.get()) panel->set_active(true);
}

FH_REGISTER_COMPONENT(preloadingscene);

}  // namespace fh
