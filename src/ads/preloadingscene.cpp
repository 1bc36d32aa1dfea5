/*
 * Runs the start-up scene: it asks for consent if no answer is stored, writes the first-run
 * defaults and loads the main menu in the background. Either a stored answer or a fresh one leads
 * through consent_taken, which starts the ads and shows the loading panel. The menu stays held
 * back until now_start is called.
 */
#include "ads/preloadingscene.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ads/ads_network.h"
#include "engine/services/pref_store.h"
#include "level/first_run_prefs.h"
#include "level/game_helpers.h"
#include "level/game_names.h"

namespace fh {
namespace {
}  // namespace

void preloadingscene::bind(Binding<preloadingscene>& b) {
    b.field("dialog", &preloadingscene::dialog)
        .field("loading_panel", &preloadingscene::loading_panel)
        .field("ads_obj", &preloadingscene::ads_obj)
        .field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us)
        .field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins)
        .field("can_ignour_country", &preloadingscene::can_ignour_country)
        .field("default_coins", &preloadingscene::default_coins);
    b.op<&preloadingscene::set_player_prefs>("set_player_prefs");
    b.op<&preloadingscene::yes_consent>("yes_consent");
    b.op<&preloadingscene::consent_taken>("consent_taken");
    b.op<&preloadingscene::start_loading>(msg::start_loading);
    b.op<&preloadingscene::now_start>("now_start");
    b.op<&preloadingscene::MakeTestingModeEnable>("MakeTestingModeEnable");
}

// Must run before start, which passes default_coins on to the first-run defaults. Values set in
// the scene for both fields are replaced here.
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
    const bool answered = world().system<PrefStore>().has_key(key::PlayerConsent);
    // Only the key's presence counts, so a stored refusal also keeps the dialog closed.
    if (GameObject* d = dialog.get()) d->set_active(!answered);
    if (answered) consent_taken();
    set_player_prefs();
    asyncOperation = world().system<SceneManager>().load_async(scene::main_menu);
    // Without this the menu could take over as soon as it is loaded, before now_start is called.
    asyncOperation->allow_scene_activation = false;
}

void preloadingscene::set_player_prefs() {
    // The fh:: prefix is needed because the member of the same name hides the free function.
    fh::set_player_prefs(world().system<PrefStore>(), FirstRunDefaults::start_up(default_coins, can_show_direct_rate_us));
}

// The ads network gets the answer before consent_taken sends the message that initialises the ads.
// Both answers are stored, as 1 or 0, so the question is not repeated.
void preloadingscene::yes_consent(bool temp) {
    world().system<AdsNetwork>().set_metadata("gdpr", "consent", temp ? "true" : "false");
    world().system<PrefStore>().set_int(key::PlayerConsent, temp ? 1 : 0);
    if (GameObject* d = dialog.get()) d->set_active(false);
    consent_taken();
    play_ui_sound(world(), msg::Click);
}

// The ads side of consent belongs to the ads object; without one there is nothing to start.
void preloadingscene::consent_taken() {
    // Sent after a refusal as well; the answer itself travels in the metadata set by yes_consent.
    if (GameObject* ads = ads_obj.get()) ads->send_message(msg::InitializeAds);
    start_loading();
}

// Showing the panel also starts the loading bar, which counts its time from the panel's enabling.
void preloadingscene::start_loading() {
    if (GameObject* panel = loading_panel.get()) panel->set_active(true);
}

void preloadingscene::now_start() {
    // A failed load has already said why in the log; the start-up scene then stays up.
    if (asyncOperation) asyncOperation->allow_scene_activation = true;
}

FH_REGISTER_COMPONENT(preloadingscene);

}  // namespace fh
