/*
 * Runs a button that offers a rewarded video and pays out when the video completes. Enabling the
 * button leads to enable_step, which finds the ads object and shows or hides the button's picture
 * and children by whether a video is ready. A press asks the ad manager for a video and leaves
 * this object there as the one that waits; VideoAdCompleted then pays by the first mode flag set.
 * The coin, weapon and consumable payouts end by starting a routine that calls enable_step once a
 * second until the button shows again. The flag shown_, set by OnMe and OffMe, ends that routine.
 */
#include "ads/reward_video_interface.h"

#include "ads/ad_manager.h"
#include "ads/ads_access.h"
#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_helpers.h"
#include "level/game_names.h"

namespace fh {

void reward_video_interface::bind(Binding<reward_video_interface>& b) {
    using R = reward_video_interface;
    b.field("is_double_coins", &R::is_double_coins)
        .field("is_any_panel_to_enable", &R::is_any_panel_to_enable)
        .field("panel_to_enable_for_reward", &R::panel_to_enable_for_reward)
        .field("random_coins_or_not", &R::random_coins_or_not)
        .field("how_much_coins_to_give", &R::how_much_coins_to_give)
        .field("random_range_start", &R::random_range_start)
        .field("random_range_end", &R::random_range_end)
        .field("coins_text", &R::coins_text)
        .field("IsUnlockLevels", &R::IsUnlockLevels)
        .field("LevelSelection", &R::LevelSelection)
        .field("IsUnlockCarsOrWeapons", &R::IsUnlockCarsOrWeapons)
        .field("num", &R::num)
        .field("HowManyAds", &R::HowManyAds)
        .range(1, 1000)
        .field("NumberText", &R::NumberText)
        .field("IsGetAmmoButton", &R::IsGetAmmoButton)
        .field("PanelToOffAfterAd_GetAmmo", &R::PanelToOffAfterAd_GetAmmo)
        .field("PanelForGetAmmo", &R::PanelForGetAmmo)
        .field("ifMedicKit", &R::ifMedicKit)
        .field("IfAirstrike", &R::IfAirstrike);
    b.op<&R::double_coins_pressed>("double_coins_pressed")
        .op<&R::VideoAdCompleted>("VideoAdCompleted")
        .op<&R::panel_close_button>("panel_close_button")
        .op<&R::Weaponpanel_close_button>("Weaponpanel_close_button")
        .op<&R::OffPanelIfAdGetAmmoNotAvailable>("OffPanelIfAdGetAmmoNotAvailable")
        .op<&R::MakeEnemiesAllowAttack>("MakeEnemiesAllowAttack")
        .op<&R::OnMe>("OnMe")
        .op<&R::OffMe>("OffMe");
}

AdManager* reward_video_interface::manager() const {
    GameObject* ads = Ads_Obj.get();
    return ads ? ads->get_component<AdManager>() : nullptr;
}

// Asking also loads what is missing, so a later look finds the video.
bool reward_video_interface::video_ready() const {
    // The cached object may be empty or carry no AdManager, since Ads_Obj is filled by enable_step
    // or a press; the manager is then looked for through the world.
    AdManager* m = manager() ? manager() : find_ad_manager(world());
    return m && m->IsRewardedVideiLoaded_NotEnoughCoins();
}

void reward_video_interface::without_ads() {
    // An ammunition button can still offer a video that is ready. Without one, just its panel is
    // switched off and the button's own look is left alone.
    if (!IsGetAmmoButton) {
        OffMe();
        return;
    }
    if (video_ready()) OnMe();
    else set_shown(PanelToOffAfterAd_GetAmmo, false);
}

void reward_video_interface::start() {
    if (!ads_allowed(world())) without_ads();
}

void reward_video_interface::on_enable() { enable_step(); }

void reward_video_interface::enable_step() {
    if (IsUnlockCarsOrWeapons) {
        PrefStore& prefs = world().system<PrefStore>();
        // The count is stored per num. With HowManyAds at 3, a first visit writes 0 and the label
        // reads 0/3.
        const std::string seen_key = key::VideoAds(num);
        if (!prefs.has_key(seen_key)) prefs.set_int(seen_key, 0);
        const int seen = prefs.get_int(seen_key);
        if (Text* t = NumberText.get()) t->set_text(std::to_string(seen) + "/" + std::to_string(HowManyAds));
    }
    Ads_Obj = world().find_with_tag(tag::ads_obj);
    // No return follows. For a plain double-coins button the steps below change nothing once the
    // ads object is found, so this call is what hides it when ads are not allowed.
    if (!ads_allowed(world())) without_ads();
    if (Ads_Obj.get()) {
        if (!IsUnlockLevels && !IsUnlockCarsOrWeapons) {
            if (IsGetAmmoButton) {
                if (video_ready()) {
                    OnMe();
                    return;
                }
                set_shown(PanelToOffAfterAd_GetAmmo, false);
                OffMe();
                return;
            }
            // The double coins keep their look. A coin video shows itself, like a consumable's,
            // only while a video is ready: it is offered again and again, never as a dead button.
            if (!ifMedicKit && !IfAirstrike && !is_any_panel_to_enable) return;
        }
        if (video_ready()) {
            OnMe();
            return;
        }
    }
    OffMe();
}

void reward_video_interface::double_coins_pressed() {
    // Level and weapon buttons stay on screen through the video; unlock_weapon hides its button
    // later. The flag also lets a button with no mode at all return below before it reaches the
    // ads.
    const bool hides_itself = is_double_coins || is_any_panel_to_enable || ifMedicKit || IfAirstrike;
    if (hides_itself) OffMe();
    if (IsGetAmmoButton) set_shown(PanelToOffAfterAd_GetAmmo, false);
    if (!hides_itself && !IsGetAmmoButton && !IsUnlockLevels && !IsUnlockCarsOrWeapons) return;
    if (!Ads_Obj.get()) Ads_Obj = world().find_with_tag(tag::ads_obj);
    if (AdManager* m = manager()) {
        m->ShowRewardVideoAd_NotEnoughCoins();
        m->DoubleCoinsButtonObj = game_object().ref();  // waits even when no video was shown
    }
}

void reward_video_interface::VideoAdCompleted() {
    // One video pays one reward, by the first flag set in this order: with both
    // is_any_panel_to_enable and ifMedicKit set, the coins are paid and the medic kit is not.
    if (is_double_coins) {
        if (GameObject* hud = world().find_with_tag(tag::ingamegui))
            if (Component* gui = component_named(*hud, "InGameGUI")) gui->call(op::reward_video_add_coins);
        OffMe();
    } else if (is_any_panel_to_enable) {
        give_coins_reward();
    } else if (IsUnlockLevels) {
        // The reward panel covers the level grid and brings it back on OK, showing the new
        // level open.
        PrefStore& prefs = world().system<PrefStore>();
        prefs.set_int(key::levels_unlocked, prefs.get_int(key::levels_unlocked) + 1);
        set_shown(panel_to_enable_for_reward, true);
        set_shown(LevelSelection, false);
    } else if (IsUnlockCarsOrWeapons) {
        unlock_weapon();
    } else if (ifMedicKit) {
        add_consumable(key::medic_pack_count);
    } else if (IfAirstrike) {
        add_consumable(key::air_strike_count);
    }
}

void reward_video_interface::give_coins_reward() {
    set_shown(panel_to_enable_for_reward, true);
    // Drawn once, so the amount in the text is the amount paid.
    const int amount = random_coins_or_not ? random().range_int(random_range_start, random_range_end) : how_much_coins_to_give;
    if (Text* t = coins_text.get()) t->set_text(std::to_string(amount));
    pay_coins(world(), amount);
    refresh_value_displays(world());
    start_routine(show_again_when_ready());
}

void reward_video_interface::CompleteMethod(bool completed, const std::string&) {
    if (!completed) return;
    if (is_double_coins || is_any_panel_to_enable) VideoAdCompleted();
}

void reward_video_interface::unlock_weapon() {
    PrefStore& prefs = world().system<PrefStore>();
    const std::string seen_key = key::VideoAds(num);
    // With HowManyAds at 3 and 2 stored, this video makes 3: the label reads 3/3 and the weapon is
    // marked unlocked and selected. With 1 stored the label becomes 2/3 and nothing opens yet.
    const int seen = prefs.get_int(seen_key) + 1;
    prefs.set_int(seen_key, seen);
    if (Text* t = NumberText.get()) t->set_text(std::to_string(seen) + "/" + std::to_string(HowManyAds));
    if (seen >= HowManyAds) {
        set_shown(panel_to_enable_for_reward, true);
        prefs.set_int(key::weapons_unlocked(num), 1);
        prefs.set_int(key::weapon_sel_1, num);
    }
    // Needed for the routine below: the press left a weapon button showing, and
    // show_again_when_ready ends at once while shown_ is true.
    OffMe();
    start_routine(show_again_when_ready());
}

void reward_video_interface::add_consumable(std::string_view key) {
    OffMe();
    PrefStore& prefs = world().system<PrefStore>();
    prefs.set_int(key, prefs.get_int(key) + 1);
    set_shown(panel_to_enable_for_reward, true);  // says what the video gave
    refresh_value_displays(world());
    if (GameObject* hud = world().find_with_tag(tag::ingamegui)) hud->send_message(msg::refresh_values);
    start_routine(show_again_when_ready());
}

// In real time: a shop may hold the game clock at 0. Showing the button ends it.
Routine reward_video_interface::show_again_when_ready() {
    while (!shown_) {
        // The wait comes first, so the routine leaves the button hidden for at least a second
        // after a payout, even when the next video is ready.
        co_await wait_real(1.f);
        enable_step();
    }
}

void reward_video_interface::panel_close_button() { set_shown(panel_to_enable_for_reward, false); }
void reward_video_interface::Weaponpanel_close_button() { set_shown(panel_to_enable_for_reward, false); }
void reward_video_interface::OffPanelIfAdGetAmmoNotAvailable() { set_shown(PanelToOffAfterAd_GetAmmo, false); }

void reward_video_interface::OnMe() {
    // The object itself stays active; just its picture and direct children are switched. Children
    // that were switched off for reasons of their own come back on here too.
    shown_ = true;
    if (Image* image = get_component<Image>()) image->set_enabled(true);
    for (Transform* child : transform().children()) child->game_object().set_active(true);
}

void reward_video_interface::OffMe() {
    shown_ = false;
    if (Image* image = get_component<Image>()) image->set_enabled(false);
    for (Transform* child : transform().children()) child->game_object().set_active(false);
}

FH_REGISTER_COMPONENT(reward_video_interface);

}  // namespace fh
