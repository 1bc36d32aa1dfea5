#pragma once
// One per screen that wants a banner: asks for the network's banner or the promotion's icon
// banner when the screen is enabled, and every 40 frames lets the icon banner stand in for a
// missing network banner or give way to one.
#include "ads/ad_types.h"
#include "engine/core/component.h"

namespace fh {

class custom_banner_timer;

class BannerHandlerScript : public Component {
public:
    BANNEROPTION MyBannerOption = BANNEROPTION::NoBanner;
    BANNERTYPE MyBannerTypeToShow = BANNERTYPE::SimpleBanner;
    BANNERPOSITION MyBannerPosition = BANNERPOSITION::Default;  // not used
    Ref<custom_banner_timer> banner_script;
    ObjectRef ads_obj;
    bool IsAdmob = false;
    bool CanDoCHeck = true;
    int count = 40;

    static void bind(Binding<BannerHandlerScript>& b);

    void awake();
    void on_enable();
    void start();
    void update();
    void on_disable();
    // The level builder stops the checks once play starts.
    void clear_check() { CanDoCHeck = false; }

private:
    void switch_custom_banner_off();
    void hide_network_banner();
};

}  // namespace fh
