/*
 * Fixes the number of each ad placement, banner position and banner option, which must not change
 * because scenes store it; BannerHandlerScript also passes a BANNERTYPE to the ads manager as its
 * int value.
 */
#pragma once
// The ad placements' enums, with the values scene data writes.
namespace fh {

enum class INTERSTITIALTYPE {
    SettingsInterstitial = 0,
    ExitInterstitial = 1,
    LevelStartInterstitial = 2,
    PauseInterstitial = 3,
    LevelEndInterstitial = 4,
    SimpleInterstitial = 5
};

enum class BANNERTYPE {
    LevelSelectionBanner = 0,
    LevelLoadBanner = 1,
    PauseBanner = 2,
    LevelEndBanner = 3,
    SimpleBanner = 4,
    NoBanner = 5,
    DefaultBanner = 6,
    MainMenuBanner = 7,
    InGameBanner = 8
};

enum class BANNERPOSITION { Default = 0, TopFull = 1, TopRight = 2, TopLeft = 3, BottomFull = 4, BottomRight = 5, BottomLeft = 6 };

enum class BANNEROPTION { NoBanner = 0, ShowBanner = 1, HideBanner = 2 };

}  // namespace fh
