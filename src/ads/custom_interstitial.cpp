/*
 * Shows a full-screen promotion when the ads manager raises its event, and puts the screen's
 * banner back when it closes. Start lays downloaded pictures over the packaged slots and decides
 * whether this scene is a level, which governs what closing does with banners. Showing raises the
 * shared custom_ins_started flag, and the player's ways out all pass through UI_Close_btn, which
 * lowers it.
 */
#include "ads/custom_interstitial.h"

#include "ads/ad_manager.h"
#include "ads/ads_access.h"
#include "ads/banner_handler_script.h"
#include "ads/get_data_from_server.h"
#include "ads/promoted_games.h"
#include "engine/core/world.h"
#include "engine/ads/ads_network.h"
#include "engine/services/link_opener.h"
#include "engine/services/settings.h"
#include "engine/ui/raw_image.h"
#include "level/game_names.h"

namespace fh {


void Custom_Interstitial::bind(Binding<Custom_Interstitial>& b) {
    using C = Custom_Interstitial;
    b.field("inst_bg", &C::inst_bg)
        .field("inst_images", &C::inst_images)
        .field("links", &C::links)
        .field("TimerImageObj", &C::TimerImageObj)
        .field("LevelStartPanel", &C::LevelStartPanel)
        .field("PausePanel", &C::PausePanel)
        .field("VictoryPanel", &C::VictoryPanel)
        .field("FailPanel", &C::FailPanel)
        .field("SettingsPanel", &C::SettingsPanel)
        .field("RateUsPanel", &C::RateUsPanel);
    b.op<&C::Show_Custom_Interstitial>("Show_Custom_Interstitial")
        .op<&C::open_game>("open_game")
        .op<&C::UI_Close_btn>("UI_Close_btn")
        .op<&C::close_btn>("close_btn")
        .op<&C::open_privacy>("open_privacy")
        .op<&C::Hide_Banner>("Hide_Banner")
        .op<&C::ShowBannerRespectively>("ShowBannerRespectively")
        .op<&C::Show_Banner>("Show_Banner");
}

// The order matters: ShowBannerRespectively serves the first active panel in this list.
std::vector<ObjectRef*> Custom_Interstitial::panels() {
    return {&LevelStartPanel, &PausePanel, &VictoryPanel, &FailPanel, &SettingsPanel, &RateUsPanel};
}

void Custom_Interstitial::awake() {
    // Slots 1 to 5 can then be indexed even when fewer were bound; the added ones are empty
    // strings, which showing skips.
    inst_images.resize(6);
    links.resize(6);
    ads_obj = world().find_with_tag(tag::ads_obj);
    server_obj = ads_obj;
    // The flag is static and does not go away with a component, so a value left by an earlier one
    // is cleared here.
    custom_ins_started = false;
    // IsInGame is still false at this point, so this hides the banner instead of requesting one.
    close_btn();
}

void Custom_Interstitial::start() {
    if (const Get_Data_From_Server* server = find_server_script(world()))
        for (std::size_t s = 1; s <= 2 && s < server->Selected_Inst_images.size(); ++s)
            if (!server->Selected_Inst_images[s].empty()) {
                inst_images[s] = server->Selected_Inst_images[s];
                links[s] = server->Selected_inst_links[s];
            }
    // A level needs all six panels assigned and at least one of them active: with five assigned
    // the result is false, whatever is on screen.
    bool all_set = true, one_active = false;
    for (ObjectRef* p : panels()) {
        all_set = all_set && p->get();
        one_active = one_active || (p->get() && p->get()->active_in_hierarchy());
    }
    IsInGame = all_set && one_active;
}

void Custom_Interstitial::on_enable() {
    AdManager::On_Show_Custom_Interstitial->add(this, [this] { Show_Custom_Interstitial(); });
    if (!ads_allowed(world())) close_btn();
}

void Custom_Interstitial::on_disable() { AdManager::On_Show_Custom_Interstitial->remove(this); }

void Custom_Interstitial::Show_Custom_Interstitial() {
    if (!ads_allowed(world())) {
        close_btn();
        return;
    }
    if (GameObject* timer = TimerImageObj.get()) timer->set_active(true);
    custom_ins_started = true;
    Hide_Banner();
    if (const int s = draw_promoted_game(world(), links, 5); s > 0) {
        // A slot lacking either half is passed over, which leaves the previous picture and
        // SelectedLink matched.
        if (!inst_images[std::size_t(s)].empty() && !links[std::size_t(s)].empty()) {
            if (RawImage* bg = inst_bg.get()) bg->texture = inst_images[std::size_t(s)];
            SelectedLink = links[std::size_t(s)];
        }
    }
    if (RawImage* bg = inst_bg.get()) bg->game_object().set_active(true);
}

void Custom_Interstitial::open_game() {
    world().system<LinkOpener>().open(SelectedLink);
    UI_Close_btn();
}

void Custom_Interstitial::UI_Close_btn() {
    // close_btn does not touch this flag, so scripts waiting on it are released here.
    custom_ins_started = false;
    close_btn();
}

void Custom_Interstitial::close_btn() {
    if (RawImage* bg = inst_bg.get()) bg->game_object().set_active(false);
    // In a level the active panel gets its own banner back; elsewhere the banner is taken down.
    if (IsInGame) ShowBannerRespectively();
    else Hide_Banner();
}

void Custom_Interstitial::open_privacy() {
    if (const Settings* s = world().find_system<Settings>()) world().system<LinkOpener>().open(s->get_string("ads.privacy_url"));
    UI_Close_btn();
}

void Custom_Interstitial::Hide_Banner() {
    if (AdManager* manager = find_ad_manager(world())) manager->HideBanner();
}

void Custom_Interstitial::ShowBannerRespectively() {
    for (ObjectRef* p : panels()) {
        GameObject* panel = p->get();
        if (!panel || !panel->active_in_hierarchy()) continue;
        // Calling on_enable directly repeats the panel's banner request without switching the
        // panel off and on.
        if (auto* driver = panel->get_component<BannerHandlerScript>()) driver->on_enable();
        // The first active panel settles it, even without a banner handler; the hide below is only
        // for when no panel is active.
        return;
    }
    Hide_Banner();
}

FH_REGISTER_COMPONENT(Custom_Interstitial);

}  // namespace fh
