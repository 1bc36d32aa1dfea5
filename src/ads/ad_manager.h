#pragma once
// The one door for ads on the persistent ads object: which source serves each interstitial
// moment (the ads network through VantaAds, or the game's own promotion as the fallback),
// the network's screen banners, and the rewarded videos behind reward buttons. The promotion
// components join the three static events while they are enabled.
#include <string>
#include <vector>

#include "ads/ad_event.h"
#include "ads/ad_types.h"
#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class VantaAds;

class AdManager : public Component {
public:
    std::vector<std::string> MainMenuInitPriority{"Vanta", "Server"};
    std::vector<std::string> LevelLoadInitPriority{"Vanta", "Server"};
    std::vector<std::string> LevelEndInitPriority{"Vanta", "Server"};
    std::vector<std::string> PauseInitPriority{"Vanta", "Server"};
    bool IsAdmobAvailable = true;  // while set, the network's screen banners stay off
    bool NativeFound = false;
    ObjectRef DoubleCoinsButtonObj;  // the reward button waiting for a completed video

    static inline ProcessStatic<bool> IsBannerOnScreen{false};
    static inline ProcessStatic<AdEvent> On_Show_Custom_Interstitial{};
    static inline ProcessStatic<AdEvent> On_Show_Custom_Banner{};
    static inline ProcessStatic<AdEvent> On_Hide_Custom_Banner{};

    static void bind(Binding<AdManager>& b);

    void InitializeAds();
    void ShowInterstitial(INTERSTITIALTYPE Pr_InitType, bool DateChecker);
    // The same, by placement number, for scene bindings and other screens.
    void show_interstitial(int type) { ShowInterstitial(INTERSTITIALTYPE(type), false); }
    void show_interstitial_checked(int type) { ShowInterstitial(INTERSTITIALTYPE(type), true); }
    void ShowBanner(int Pr_BannerType);
    void ShowBannerMainMenu(int MyBannerPos);
    void ShowBannerInGame(int MyBannerPos);
    void HideBanner();
    bool IsRewardedVideiLoaded_Victory() { return rewarded_ready(); }
    bool IsRewardedVideiLoaded_NotEnoughCoins() { return rewarded_ready(); }
    void ShowRewardVideoAd_Victory() { show_rewarded(); }
    void ShowRewardVideoAd_NotEnoughCoins() { show_rewarded(); }
    void LoadVantaAds();
    void show_custom_inst() { On_Show_Custom_Interstitial->raise(); }

    // Test entries nothing in the game calls.
    void SHOW_Init() { ShowInterstitial(INTERSTITIALTYPE::LevelEndInterstitial, false); }
    void SHOW_Banner_Test() { ShowBanner(int(BANNERTYPE::SimpleBanner)); }
    void RequestNativeAd() {}
    void CheckForBannerOnScreen();

private:
    VantaAds* vanta() const;
    const std::vector<std::string>* order_for(INTERSTITIALTYPE type) const;
    bool show_network_interstitial();
    void screen_banner();
    bool rewarded_ready();
    void show_rewarded();
    void count_ad(const char* kind);
    Routine wait_for_banner();
};

}  // namespace fh
