#pragma once
// The start-up scene's controller: development or release start-up values, the consent
// dialog, the first-run defaults, and the main menu loaded in the background, held back
// until the loading bar lets it in.
#include <memory>

#include "engine/core/component.h"

namespace fh {

class SceneLoad;

class preloadingscene : public Component {
public:
    ObjectRef dialog;
    ObjectRef loading_panel;
    ObjectRef ads_obj;
    bool can_show_direct_rate_us = false;
    bool doNotIncreaseCoins = false;
    bool can_ignour_country = false;
    int default_coins = 10;
    std::shared_ptr<SceneLoad> asyncOperation;  // the pending load of the main menu

    static void bind(Binding<preloadingscene>& b);

    void awake();
    void start();

    // Development values; nothing in the game calls it.
    void MakeTestingModeEnable();
    // The first "total_coins" of a fresh install for this build.
    static int start_up_coins(bool development_build, bool doNotIncreaseCoins) {
        return development_build ? (doNotIncreaseCoins ? 20 : 999999) : 10;
    }
    static constexpr bool development_build =
#ifdef FH_DEVELOPMENT_BUILD
        true;
#else
        false;
#endif
    void set_player_prefs();
    // The dialog's two answers: agree (true) or refuse (false).
    void yes_consent(bool temp);
    void consent_taken();
    void start_loading();
    // Lets the main menu replace this scene once it has loaded.
    void now_start();
};

}  // namespace fh
