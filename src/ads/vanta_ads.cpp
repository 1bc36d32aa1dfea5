/*
 * Passes the game's ad requests to the ads network and turns its callbacks into three ready flags
 * and a reward. Initialising ends in a callback that loads the interstitial; LoadVantaAds loads
 * whichever placements are not flagged ready. The load callbacks set or clear the flag of their
 * placement, and IsPlacementReady reads the flags of the interstitial and the rewarded video. When
 * a show completes, the button left waiting in the AdManager on the same object is paid, and the
 * placement is loaded again.
 */
#include "ads/vanta_ads.h"

#include "ads/ad_manager.h"
#include "ads/reward_video_interface.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/settings.h"
#include "level/game_names.h"

namespace fh {

void VantaAds::bind(Binding<VantaAds>& b) {
    b.field("GameId", &VantaAds::GameId)
        .field("TestingMode", &VantaAds::TestingMode)
        .field("BannerString", &VantaAds::BannerString)
        .field("BannerBool", &VantaAds::BannerBool)
        .field("InterstitialString", &VantaAds::InterstitialString)
        .field("InterstitialBool", &VantaAds::InterstitialBool)
        .field("RewardVideoString", &VantaAds::RewardVideoString)
        .field("RewardVideoBool", &VantaAds::RewardVideoBool);
    b.op<&VantaAds::InitializeVantaAds>("InitializeVantaAds").op<&VantaAds::LoadVantaAds>(op::LoadVantaAds);
}

AdsNetwork& VantaAds::network() const { return world().system<AdsNetwork>(); }

void VantaAds::awake() {
    // A game id set in the scene wins; the setting is read just when the id is empty and a
    // Settings system exists.
    if (GameId.empty())
        if (const Settings* s = world().find_system<Settings>()) GameId = s->get_string("ads.game_id");
}

void VantaAds::on_destroy() {
    // The network is given this component as its listener, so it must be told to let go before the
    // component is gone.
    if (AdsNetwork* n = world().find_system<AdsNetwork>()) n->forget(this);
}

void VantaAds::InitializeVantaAds() {
    // The build decides this, whatever value the scene gave.
    TestingMode = development_build;
    network().initialize(GameId, TestingMode, this);
}

void VantaAds::on_initialization_complete() { LoadThisAd(InterstitialString); }

// Null for a placement that is none of the three; the load callbacks then leave the flags alone.
bool* VantaAds::ready_flag(const std::string& placement) {
    if (placement == InterstitialString) return &InterstitialBool;
    if (placement == RewardVideoString) return &RewardVideoBool;
    if (placement == BannerString) return &BannerBool;
    return nullptr;
}

bool VantaAds::IsPlacementReady(const std::string& placement) {
    if (placement == InterstitialString) return InterstitialBool;
    if (placement == RewardVideoString) return RewardVideoBool;
    // For a placement other than the interstitial and the rewarded video, asking starts a load and
    // answers false.
    LoadThisAd(placement);
    return false;
}

void VantaAds::LoadVantaAds() {
    if (!InterstitialBool) LoadThisAd(InterstitialString);
    if (!RewardVideoBool) LoadThisAd(RewardVideoString);
    if (!BannerBool) LoadThisAd(BannerString);
}

void VantaAds::LoadThisAd(const std::string& placement) { network().load(placement, this); }

void VantaAds::show(const std::string& placement) { network().show(placement, this); }

void VantaAds::on_ad_loaded(const std::string& placement) {
    log_line("Loaded     " + placement);
    if (bool* flag = ready_flag(placement)) *flag = true;
    if (placement == BannerString) log_line("Making Banner true");
}

void VantaAds::on_ad_failed_to_load(const std::string& placement, const std::string&) {
    log_line("Not  Loaded     " + placement);
    if (bool* flag = ready_flag(placement)) *flag = false;
}

void VantaAds::on_show_failure(const std::string& placement, const std::string& message) {
    log_line("show failed " + placement + ": " + message);
}

void VantaAds::on_show_start(const std::string& placement) { log_line("show started " + placement); }

void VantaAds::on_show_click(const std::string& placement) { log_line("show clicked " + placement); }

void VantaAds::on_show_complete(const std::string& placement, ShowCompletionState state) {
    log_line("show complete " + placement + " state " + std::to_string(int(state)));
    // Ending in another state pays nothing here and leaves the button waiting.
    if (state == ShowCompletionState::Completed) video_watched(placement);
}

void VantaAds::on_ads_did_finish(const std::string& placement, ShowResult result) {
    if (result == ShowResult::Finished) video_watched(placement);
}

// Both completion callbacks arrive for one show; the waiting button is cleared by the first,
// so a video pays once.
void VantaAds::video_watched(const std::string& placement) {
    AdManager* manager = get_component<AdManager>();
    GameObject* button = manager ? manager->DoubleCoinsButtonObj.get() : nullptr;
    if (!button) return;
    manager->DoubleCoinsButtonObj = ObjectRef();
    if (auto* reward = button->get_component<reward_video_interface>()) reward->VideoAdCompleted();
    // Reached just when a button was waiting, so the second callback of the same show starts no
    // second load.
    LoadThisAd(placement);
}

FH_REGISTER_COMPONENT(VantaAds);

}  // namespace fh
