#pragma once
// The game's wrapper of the ads network: initialises it with the game id (a setting when the
// scene leaves it empty), keeps a ready flag per placement from the load callbacks, and hands
// a completed rewarded video to the reward button that waits for it.
#include <string>

#include "engine/core/component.h"
#include "engine/ads/ads_network.h"

namespace fh {

class VantaAds : public Component, public AdsListener {
public:
    std::string GameId;
    bool TestingMode = false;
    std::string BannerString = "Banner_Android";
    bool BannerBool = false;
    std::string InterstitialString = "Interstitial_Android";
    bool InterstitialBool = false;
    std::string RewardVideoString = "Rewarded_Android";
    bool RewardVideoBool = false;

    static void bind(Binding<VantaAds>& b);

    void awake();
    void on_destroy();

    void InitializeVantaAds();
    bool IsPlacementReady(const std::string& placement);
    void LoadVantaAds();
    void LoadThisAd(const std::string& placement);
    void show(const std::string& placement);

    void on_initialization_complete() override;
    void on_ad_loaded(const std::string& placement) override;
    void on_ad_failed_to_load(const std::string& placement, const std::string& message) override;
    void on_show_failure(const std::string& placement, const std::string& message) override;
    void on_show_start(const std::string& placement) override;
    void on_show_click(const std::string& placement) override;
    void on_show_complete(const std::string& placement, ShowCompletionState state) override;
    void on_ads_did_finish(const std::string& placement, ShowResult result) override;

private:
    bool* ready_flag(const std::string& placement);
    void video_watched(const std::string& placement);
    AdsNetwork& network() const;
};

}  // namespace fh
