#pragma once
// A reward button: shown only while a rewarded video can be had, it asks the ads object for
// one and, when the video is watched to its end, gives the reward of its one mode (double
// coins, a coin panel, a level unlock, a weapon unlock after some videos, ammunition, a medic
// kit or an air strike).
#include "engine/core/component.h"

namespace fh {

class Text;
class AdManager;

class reward_video_interface : public Component {
public:
    bool is_double_coins = false;
    bool is_any_panel_to_enable = false;
    ObjectRef panel_to_enable_for_reward;
    bool random_coins_or_not = false;
    int how_much_coins_to_give = 10;
    int random_range_start = 0;
    int random_range_end = 10;
    Ref<Text> coins_text;
    bool IsUnlockLevels = false;
    ObjectRef LevelSelection;
    bool IsUnlockCarsOrWeapons = false;
    int num = 0;
    int HowManyAds = 1;
    Ref<Text> NumberText;
    bool IsGetAmmoButton = false;
    ObjectRef PanelToOffAfterAd_GetAmmo;
    ObjectRef PanelForGetAmmo;
    bool ifMedicKit = false;
    bool IfAirstrike = false;

    ObjectRef Ads_Obj;
    ObjectRef ingameGUI_script;
    int CalledFromWeaponNumber = 0;  // not used

    static void bind(Binding<reward_video_interface>& b);

    void start();
    void on_enable();

    void double_coins_pressed();
    void VideoAdCompleted();
    void CompleteMethod(bool completed, const std::string& advertiser);
    void panel_close_button();
    void Weaponpanel_close_button();
    void OffPanelIfAdGetAmmoNotAvailable();
    void MakeEnemiesAllowAttack() {}
    void OnMe();
    void OffMe();

private:
    AdManager* manager() const;
    bool video_ready() const;
    void without_ads();
    void enable_step();
    void give_coins_reward();
    void unlock_weapon();
    void add_consumable(std::string_view key);
    Routine show_again_when_ready();
    bool shown_ = true;
};

}  // namespace fh
