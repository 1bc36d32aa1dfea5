/*
 * Drives both banner sources for one screen. Enabling first hides the network banner, then either
 * switches the icon banner off or asks the ads manager for the banner kind of this screen. From
 * then on update compares the shared on-screen flag with the icon banner at intervals and starts
 * or stops the rotation. Without banner_script the component does nothing.
 */
#include "ads/banner_handler_script.h"

#include "ads/ad_manager.h"
#include "ads/custom_banner_timer.h"
#include "engine/core/world.h"
#include "level/game_names.h"

namespace fh {

namespace {
constexpr int check_every = 40;
}

void BannerHandlerScript::bind(Binding<BannerHandlerScript>& b) {
    b.field("MyBannerOption", &BannerHandlerScript::MyBannerOption)
        .field("MyBannerTypeToShow", &BannerHandlerScript::MyBannerTypeToShow)
        .field("MyBannerPosition", &BannerHandlerScript::MyBannerPosition)
        .field("banner_script", &BannerHandlerScript::banner_script)
        .field("ads_obj", &BannerHandlerScript::ads_obj)
        .field("IsAdmob", &BannerHandlerScript::IsAdmob)
        .field("CanDoCHeck", &BannerHandlerScript::CanDoCHeck)
        .field("count", &BannerHandlerScript::count);
    b.op<&BannerHandlerScript::clear_check>(op::clear_check);
}

void BannerHandlerScript::switch_custom_banner_off() {
    if (custom_banner_timer* banner = banner_script.get()) {
        // Stopping alone would not last: on_btn_banner starts a new rotation unless this flag is
        // false. Nothing in this class sets it back to true.
        banner->CanShowCustomBanner = false;
        banner->stop_rotation();
    }
}

void BannerHandlerScript::hide_network_banner() {
    if (GameObject* ads = ads_obj.get())
        if (auto* manager = ads->get_component<AdManager>()) manager->HideBanner();
}

void BannerHandlerScript::awake() {
    if (!banner_script.get()) return;
    if (MyBannerOption != BANNEROPTION::ShowBanner) switch_custom_banner_off();
}

void BannerHandlerScript::start() { awake(); }

void BannerHandlerScript::on_enable() {
    if (!banner_script.get()) return;
    ads_obj = world().find_with_tag(tag::ads_obj);
    // DefaultBanner turns off only the repeated checks; the banner itself is still requested
    // below.
    IsAdmob = CanDoCHeck = MyBannerTypeToShow != BANNERTYPE::DefaultBanner;
    hide_network_banner();
    if (MyBannerOption != BANNEROPTION::ShowBanner) {
        switch_custom_banner_off();
        CanDoCHeck = false;
        return;
    }
    AdManager* manager = ads_obj.get() ? ads_obj.get()->get_component<AdManager>() : nullptr;
    if (!manager) return;
    const int type = int(MyBannerTypeToShow);
    if (MyBannerTypeToShow == BANNERTYPE::MainMenuBanner) manager->ShowBannerMainMenu(type);
    else if (MyBannerTypeToShow == BANNERTYPE::InGameBanner) manager->ShowBannerInGame(type);
    else manager->ShowBanner(type);
}

void BannerHandlerScript::update() {
    custom_banner_timer* banner = banner_script.get();
    if (!banner || !IsAdmob || !CanDoCHeck || !ads_obj.get()) return;
    // From 40, 39 updates bring the count to 1 and the 40th checks. The reset value is decremented
    // in the same update, so later checks come 39 updates apart.
    if (count <= 1) {
        if (AdManager::IsBannerOnScreen) banner->stop_rotation();
        else banner->on_btn_banner();
        count = check_every;
    }
    --count;
}

void BannerHandlerScript::on_disable() {
    if (banner_script.get()) hide_network_banner();
}

FH_REGISTER_COMPONENT(BannerHandlerScript);

}  // namespace fh
