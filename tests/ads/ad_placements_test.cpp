/*
 * Tests which source an interstitial comes from, when it is held back, and what a reward button
 * gives after a video. Set-up builds the ads object, hooks a counter to the custom interstitial
 * and starts the ads. The tests then load ads, press buttons and step the world in frames of 1/60
 * s, since loading and watching advance only as frames pass.
 */
#include <gtest/gtest.h>

#include "ads/read_date.h"
#include "ads/reward_video_interface.h"
#include "ads_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fh {
namespace {

// Stands in for the promotion's full-screen picture: counts how often it was raised.
class AdPlacements : public testing::AdsWorld {
protected:
    void SetUp() override {
        make_ads_object();
        AdManager::On_Show_Custom_Interstitial->add(this, [this] { ++custom_shown; });
        manager->InitializeAds();
    }
    // The event belongs to AdManager and the listener captures this fixture, so it is removed
    // before the fixture goes away.
    void TearDown() override { AdManager::On_Show_Custom_Interstitial->remove(this); }

    void load_everything() {
        vanta->LoadVantaAds();
        // 40 frames are about 0.67 s, longer than the 0.5 s load time the fixture sets on the
        // network.
        frames(40);
    }
    // A reward button of one mode, set up before it wakes.
    reward_video_interface& reward_button(const std::function<void(reward_video_interface&)>& mode) {
        GameObject& o = world.create_object("reward_button");
        o.set_active(false);
        o.add_component<Image>();
        world.create_object("label", &o.transform());
        auto& r = o.add_component<reward_video_interface>();
        mode(r);
        o.set_active(true);
        return r;
    }
    bool button_shown(reward_video_interface& r) { return r.get_component<Image>()->enabled(); }
    // What the player does on the network's panel.
    void watch_to_the_end() { frames(60 * 16); }
    // Lets the video run for one second, clicks the panel's close button, found by its path in the
    // world, and gives the click two frames to take effect.
    void close_early() {
        frames(60);
        world.find("/ads_network/fullscreen/close")->get_component<Button>()->click();
        frames(2);
    }

    int custom_shown = 0;
};

// Each row pairs an order and a moment with whether the network has an ad ready, then names the
// expected source. The moment matters as much as the order: Admob then Vanta with an ad ready
// raises the custom picture on pause but the network's ad at level start.
TEST_F(AdPlacements, InterstitialOrdersPickTheSource) {
    struct Case {
        std::vector<std::string> order;
        INTERSTITIALTYPE type;
        bool network_ready;
        bool network_shown, custom;
    } cases[] = {
        {{"Vanta", "Server"}, INTERSTITIALTYPE::LevelEndInterstitial, false, false, true},
        {{"Vanta", "Server"}, INTERSTITIALTYPE::LevelEndInterstitial, true, true, false},
        {{"IronSource"}, INTERSTITIALTYPE::PauseInterstitial, true, false, false},
        {{"Admob", "Vanta"}, INTERSTITIALTYPE::PauseInterstitial, true, false, true},
        {{"Admob", "Vanta"}, INTERSTITIALTYPE::LevelStartInterstitial, true, true, false},
        {{"Admob", "Vanta"}, INTERSTITIALTYPE::LevelEndInterstitial, false, false, false},
        {{"IronSource"}, INTERSTITIALTYPE::SimpleInterstitial, true, false, true},
    };
    for (const Case& c : cases) {
        // All three lists get the row's order, so it applies whichever of them the moment reads.
        manager->PauseInitPriority = manager->LevelLoadInitPriority = manager->LevelEndInitPriority = c.order;
        // An ad loaded for one row but not shown, as in the third, must not make a later row count
        // as ready.
        vanta->InterstitialBool = false;
        if (c.network_ready) load_everything();
        custom_shown = 0;
        manager->ShowInterstitial(c.type, false);
        frames(1);
        EXPECT_EQ(network->is_showing(), c.network_shown) << c.order[0] << " " << int(c.type);
        EXPECT_EQ(custom_shown, c.custom ? 1 : 0) << c.order[0] << " " << int(c.type);
        // An ad left open would still be showing when the next row is checked.
        if (network->is_showing()) network->close_shown();
        frames(2);
    }
    // Only the second and fifth rows expect a network ad, which makes 2.
    EXPECT_EQ(prefs().get_int("Vanta_ad_count"), 2) << "each shown network interstitial is counted";
    EXPECT_EQ(events.front(), R"(FH_For_Vanta {"_Ad_count":0})");
}

// The second argument marks a moment as checked. With dev_release false the checked call raises
// nothing and the unchecked one still does; with it true the checked call passes too. The counter
// is not reset here, so it runs 0, 1, 2 and stays at 2 once the network is gone.
TEST_F(AdPlacements, TheDateCheckHoldsBackOnlyTheCheckedMoments) {
    read_date::dev_release = false;
    manager->ShowInterstitial(INTERSTITIALTYPE::SettingsInterstitial, true);
    EXPECT_EQ(custom_shown, 0);
    manager->ShowInterstitial(INTERSTITIALTYPE::PauseInterstitial, false);
    EXPECT_EQ(custom_shown, 1);
    read_date::dev_release = true;
    manager->ShowInterstitial(INTERSTITIALTYPE::SettingsInterstitial, true);
    EXPECT_EQ(custom_shown, 2);
    device->set_network_reachable(false);
    manager->ShowInterstitial(INTERSTITIALTYPE::PauseInterstitial, false);
    EXPECT_EQ(custom_shown, 2) << "no network, no interstitial";
}

TEST_F(AdPlacements, TheUnlockVideoRaisesTheUnlockedLevelsOnlyWhenWatchedToTheEnd) {
    prefs().set_int("levels_unlocked", 4);
    GameObject& panel = world.create_object("reward_panel");
    panel.set_active(false);
    auto& unlock = reward_button([&](reward_video_interface& r) {
        r.IsUnlockLevels = true;
        r.panel_to_enable_for_reward = panel.ref();
    });
    EXPECT_FALSE(button_shown(unlock)) << "no video loaded yet";
    load_everything();
    // Called by hand so that the button, hidden when it woke without a video, looks again now that
    // one is loaded.
    unlock.on_enable();
    ASSERT_TRUE(button_shown(unlock));
    unlock.double_coins_pressed();
    close_early();
    EXPECT_EQ(prefs().get_int("levels_unlocked"), 4);
    EXPECT_EQ(manager->DoubleCoinsButtonObj.get(), &unlock.game_object()) << "a skipped video leaves the button waiting";
    // 15 s of frames, so that a new video is ready before the second press.
    frames(60 * 15);  // the reload after a show
    unlock.double_coins_pressed();
    watch_to_the_end();
    EXPECT_EQ(prefs().get_int("levels_unlocked"), 5) << "one video, one level";
    EXPECT_TRUE(panel.active_self());
    EXPECT_EQ(manager->DoubleCoinsButtonObj.get(), nullptr);
    // Both shows count, the skipped one included, though only the second raised the levels from 4
    // to 5.
    EXPECT_EQ(prefs().get_int("Reward_ad_count"), 2);
}

TEST_F(AdPlacements, TheWeaponUnlockNeedsItsNumberOfVideos) {
    Text& count = world.create_object("count").add_component<Text>();
    auto& weapon = reward_button([&](reward_video_interface& r) {
        r.IsUnlockCarsOrWeapons = true;
        r.num = 3;
        r.HowManyAds = 3;
        r.NumberText = &count;
    });
    EXPECT_EQ(count.text, "0/3");
    // Each pass loads, refreshes the button and watches one video through. The unlock key must
    // stay 0 after the first and second, and turn 1 only with the third.
    for (int video = 1; video <= 3; ++video) {
        load_everything();
        weapon.on_enable();
        ASSERT_TRUE(button_shown(weapon)) << video;
        weapon.double_coins_pressed();
        watch_to_the_end();
        EXPECT_EQ(prefs().get_int("weapons_unlocked_3"), video == 3 ? 1 : 0) << video;
        frames(60 * 15);
    }
    EXPECT_EQ(count.text, "3/3");
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 3) << "the unlocked weapon is selected";
    EXPECT_TRUE(button_shown(weapon)) << "it came back once a video was ready again";
}

TEST_F(AdPlacements, RewardButtonsHideWithoutANetworkAndCoinPanelsPay) {
    load_everything();
    GameObject& panel = world.create_object("coins_panel");
    panel.set_active(false);
    Text& coins = world.create_object("coins").add_component<Text>();
    auto& free_coins = reward_button([&](reward_video_interface& r) {
        r.is_any_panel_to_enable = true;
        r.panel_to_enable_for_reward = panel.ref();
        r.how_much_coins_to_give = 25;
        r.coins_text = &coins;
    });
    // Set just before the press, so the balance checked below is 100 plus the 25 of the reward.
    // The label shows the reward alone, not the new total.
    prefs().set_int("total_coins", 100);
    free_coins.double_coins_pressed();
    watch_to_the_end();
    EXPECT_EQ(prefs().get_int("total_coins"), 125);
    EXPECT_EQ(coins.text, "25");

    device->set_network_reachable(false);
    // A new button is made after the network goes, so this checks that it hides within two frames
    // of waking offline.
    auto& offline = reward_button([](reward_video_interface& r) { r.ifMedicKit = true; });
    frames(2);
    EXPECT_FALSE(button_shown(offline));
}

}  // namespace
}  // namespace fh
