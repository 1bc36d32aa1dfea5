/*
 * Turns the game's requests for interstitials, banners and rewarded videos into calls on the
 * VantaAds component of the same object, or into the custom ad events when the network has nothing
 * to offer. VantaAds holds a ready flag per kind of ad, and these methods read it to choose
 * between showing and loading. Showing an interstitial or a rewarded video clears its flag, counts
 * the ad and books a delayed LoadVantaAds to fill the gap. Without a VantaAds component the
 * network paths do nothing, and an interstitial request moves on to the next source in its order.
 */
#include "ads/ad_manager.h"

#include "ads/ads_access.h"
#include "ads/ads_count_analytics.h"
#include "ads/read_date.h"
#include "ads/vanta_ads.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ads/ads_network.h"
#include "level/game_names.h"

namespace fh {


namespace {
// After a show, the missing placements are loaded again this much later.
constexpr float reload_delay = 15;
}  // namespace

void AdManager::bind(Binding<AdManager>& b) {
    b.field("MainMenuInitPriority", &AdManager::MainMenuInitPriority)
        .field("LevelLoadInitPriority", &AdManager::LevelLoadInitPriority)
        .field("LevelEndInitPriority", &AdManager::LevelEndInitPriority)
        .field("PauseInitPriority", &AdManager::PauseInitPriority)
        .field("IsAdmobAvailable", &AdManager::IsAdmobAvailable)
        .field("NativeFound", &AdManager::NativeFound)
        .field("DoubleCoinsButtonObj", &AdManager::DoubleCoinsButtonObj);
    // Delayed calls go by these names: the reload after a show is invoked as op::LoadVantaAds, so
    // that entry must stay bound.
    b.op<&AdManager::InitializeAds>(msg::InitializeAds)
        .op<&AdManager::show_interstitial>(op::show_interstitial)
        .op<&AdManager::show_interstitial_checked>(op::show_interstitial_checked)
        .op<&AdManager::ShowBanner>("ShowBanner")
        .op<&AdManager::ShowBannerMainMenu>("ShowBannerMainMenu")
        .op<&AdManager::ShowBannerInGame>("ShowBannerInGame")
        .op<&AdManager::HideBanner>("HideBanner")
        .op<&AdManager::ShowRewardVideoAd_Victory>("ShowRewardVideoAd_Victory")
        .op<&AdManager::ShowRewardVideoAd_NotEnoughCoins>("ShowRewardVideoAd_NotEnoughCoins")
        .op<&AdManager::LoadVantaAds>(op::LoadVantaAds)
        .op<&AdManager::show_custom_inst>("show_custom_inst")
        .op<&AdManager::SHOW_Init>("SHOW_Init")
        .op<&AdManager::SHOW_Banner_Test>("SHOW_Banner_Test")
        .op<&AdManager::RequestNativeAd>("RequestNativeAd")
        .op<&AdManager::CheckForBannerOnScreen>("CheckForBannerOnScreen");
}

VantaAds* AdManager::vanta() const { return get_component<VantaAds>(); }

void AdManager::InitializeAds() {
    if (VantaAds* v = vanta()) v->InitializeVantaAds();
}

// The result points at a member list, not a copy, and ShowInterstitial compares that address to
// tell the level orders from the others. Null means the type has no order.
const std::vector<std::string>* AdManager::order_for(INTERSTITIALTYPE type) const {
    switch (type) {
        case INTERSTITIALTYPE::SettingsInterstitial:
        case INTERSTITIALTYPE::ExitInterstitial: return &MainMenuInitPriority;
        case INTERSTITIALTYPE::LevelStartInterstitial: return &LevelLoadInitPriority;
        case INTERSTITIALTYPE::PauseInterstitial: return &PauseInitPriority;
        case INTERSTITIALTYPE::LevelEndInterstitial: return &LevelEndInitPriority;
        default: return nullptr;
    }
}

// With DateChecker set, the request also needs read_date::dev_release; otherwise it is dropped
// without raising an event.
void AdManager::ShowInterstitial(INTERSTITIALTYPE type, bool DateChecker) {
    if (!ads_allowed(world()) || (DateChecker && !read_date::dev_release)) return;
    const std::vector<std::string>* order = order_for(type);
    if (!order) {
        On_Show_Custom_Interstitial->raise();
        return;
    }
    // "Admob" has no network of its own here: the level orders pass it by, the others treat
    // it as the fallback.
    const bool level_order = order == &LevelLoadInitPriority || order == &LevelEndInitPriority;
    // The first source that can act ends the walk. With the order Vanta, Admob and no ad loaded, a
    // pause request reaches Admob and raises the custom event, while a level end request skips it,
    // runs off the list and shows nothing.
    for (const std::string& source : *order) {
        if (source == "Vanta") {
            if (show_network_interstitial()) return;
        } else if (source == "IronSource" || (source == "Admob" && level_order)) {
            continue;
        } else {
            On_Show_Custom_Interstitial->raise();
            return;
        }
    }
}

// Returns true only when an ad was handed over to be shown. If none is ready it asks for one, for
// a later request, and returns false so the caller tries its next source.
bool AdManager::show_network_interstitial() {
    VantaAds* v = vanta();
    if (!v) return false;
    if (!v->InterstitialBool) {
        v->LoadThisAd(v->InterstitialString);
        return false;
    }
    // Cleared before the show, so another request cannot use the same ad twice; it then takes the
    // loading path above.
    v->InterstitialBool = false;
    v->show(v->InterstitialString);
    count_ad("vanta");
    invoke(op::LoadVantaAds, reload_delay);
    return true;
}

// Takes any network banner down first, so it does not stay up beside the custom one.
void AdManager::ShowBanner(int) {
    if (!ads_allowed(world())) return;
    HideBanner();
    On_Show_Custom_Banner->raise();
}

void AdManager::ShowBannerMainMenu(int) {
    if (!ads_allowed(world()) || IsAdmobAvailable) return;
    screen_banner();
}

void AdManager::ShowBannerInGame(int) {
    if (!ads_allowed(world())) return;
    // Hiding comes before the IsAdmobAvailable test, so in a level the old banner goes away even
    // when no new one follows. The main menu variant leaves it up.
    HideBanner();
    if (IsAdmobAvailable) return;
    screen_banner();
}

// A loaded banner is shown at the bottom centre, and BannerBool stays set, so it can be shown
// again after HideBanner. Otherwise a load is started and the custom banner stands in;
// IsBannerOnScreen is not set for that one.
void AdManager::screen_banner() {
    VantaAds* v = vanta();
    if (!v) return;
    if (v->BannerBool) {
        IsBannerOnScreen = true;
        AdsNetwork& network = world().system<AdsNetwork>();
        network.banner_set_position(BannerPosition::BottomCenter);
        network.banner_show(v->BannerString);
        return;
    }
    v->LoadThisAd(v->BannerString);
    On_Show_Custom_Banner->raise();
}

void AdManager::HideBanner() {
    IsBannerOnScreen = false;
    // Looked up with find_system, so hiding also works in a world that has no AdsNetwork.
    if (AdsNetwork* network = world().find_system<AdsNetwork>()) network->banner_hide();
}

// Not a plain query: when no video is ready it also starts loading the placements, so a later call
// may succeed. The flag is left set for show_rewarded to clear.
bool AdManager::rewarded_ready() {
    if (!ads_allowed(world())) return false;
    VantaAds* v = vanta();
    if (!v) return false;
    if (v->RewardVideoBool) return true;
    v->LoadVantaAds();
    return false;
}

void AdManager::show_rewarded() {
    VantaAds* v = vanta();
    // The flag is tested again at the moment of showing. With nothing to show, the remembered
    // button is dropped, so it does not linger for a later reward.
    if (!v || !v->RewardVideoBool) {
        DoubleCoinsButtonObj = ObjectRef();
        return;
    }
    v->RewardVideoBool = false;
    v->show(v->RewardVideoString);
    count_ad("reward");
    invoke(op::LoadVantaAds, reload_delay);
}

void AdManager::LoadVantaAds() {
    if (VantaAds* v = vanta()) v->LoadVantaAds();
}

// Counting is optional: an object without Ads_Count_Analytics still shows its ads.
void AdManager::count_ad(const char* kind) {
    if (auto* counter = get_component<Ads_Count_Analytics>()) counter->Push_Ad_Data(kind);
}

void AdManager::CheckForBannerOnScreen() { start_routine(wait_for_banner()); }

Routine AdManager::wait_for_banner() { co_await wait_real(1.5f); }

FH_REGISTER_COMPONENT(AdManager);

}  // namespace fh
