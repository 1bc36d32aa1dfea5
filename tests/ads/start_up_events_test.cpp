/*
 * Follows what happens when the game starts and when its panels and levels come up: the date
 * check, the analytics events and the small controls beside them. Much of the state lives in saved
 * preferences, which outlast the objects, so a new start or level is played by creating an object,
 * running a frame and destroying it. The stored date decides when the remote setting is fetched,
 * and the saved counters decide what is reported. The results are read back from the preferences
 * and from the recorded requests, events and opened links.
 */
#include <gtest/gtest.h>

#include "ads/can_enable.h"
#include "ads/level_complete_analytics.h"
#include "ads/level_fail_analytics.h"
#include "ads/level_start_analytics.h"
#include "ads/rate_us_panel.h"
#include "ads/read_date.h"
#include "ads/share.h"
#include "ads_fixture.h"
#include "engine/core/build.h"
#include "engine/services/promo_server.h"
#include "level/game_manager.h"

namespace fh {
namespace {

using testing::PromoServer;

class StartUp : public testing::AdsWorld {
protected:
    // A fresh read_date of a start on `day`.
    void start_on(CalendarDate day) {
        // The day is set before the component exists, because it compares that day with the stored
        // date as it starts.
        device->set_today(day);
        GameObject& o = world.create_object("date");
        o.add_component<read_date>();
        frames(1);
        world.destroy(o);
        frames(1);
    }
    // Counts requests made, whatever their outcome, over the whole test; callers compare it with
    // an earlier count.
    int fetches() const {
        return int(std::count_if(requests.begin(), requests.end(), [](const std::string& u) { return u.ends_with("config.json"); }));
    }
    CalendarDate stored() { return {prefs().get_int("NextYear"), prefs().get_int("NextMonth"), prefs().get_int("NextDate")}; }
};

TEST_F(StartUp, TheReleaseDateIsFiveDaysOnAndTheSettingIsFetchedWhenItIsDue) {
    PromoServer site;
    ASSERT_TRUE(site.up());
    settings->set("remote_config.url", site.base() + "config.json");
    world.system<RemoteConfig>().set_url(site.base() + "config.json");
    start_on({2026, 12, 27});
    EXPECT_EQ(stored(), (CalendarDate{2027, 1, 2})) << "27 December: day 32 mod 30 of January";
    run_until([&] { return idle(); });
    // Without a stored month the next start counts as a first one. Otherwise 10 March 2026 would
    // lie before the stored 2 January 2027 and nothing would be fetched.
    prefs().delete_key("NextMonth");
    start_on({2026, 3, 10});
    EXPECT_EQ(stored(), (CalendarDate{2026, 3, 15}));
    run_until([&] { return idle(); });
    const int after_first = fetches();
    EXPECT_EQ(after_first, 2);
    // All four days lie before the stored 15 March, so none may fetch or move the date.
    for (int day : {11, 12, 13, 14}) start_on({2026, 3, day});
    run_until([&] { return idle(); });
    EXPECT_EQ(fetches(), after_first) << "no fetch before the stored date";
    // The stored day itself is already due, and the new date counts from it: 15 + 5 = 20.
    start_on({2026, 3, 15});
    run_until([&] { return idle(); });
    EXPECT_EQ(fetches(), after_first + 1);
    EXPECT_EQ(stored(), (CalendarDate{2026, 3, 20}));
}

TEST_F(StartUp, AHolidayKeepsTheCheckedAdsOffAndTheNextStartFetchesAgain) {
    if (development_build) GTEST_SKIP() << "development builds release ads without asking";
    PromoServer site("", "--holiday");
    ASSERT_TRUE(site.up());
    world.system<RemoteConfig>().set_url(site.base() + "config.json");
    make_ads_object();
    int custom_shown = 0;
    AdManager::On_Show_Custom_Interstitial->add(this, [&] { ++custom_shown; });
    for (int start = 1; start <= 2; ++start) {
        GameObject& o = world.create_object("date");
        o.add_component<read_date>();
        // The count of completed fetches is needed as well as idleness, which also holds before a
        // fetch begins. On the second pass it must reach 2, which proves that the start asked
        // again.
        ASSERT_TRUE(run_until([&] { return idle() && world.system<RemoteConfig>().completed_fetches() == start; }));
        EXPECT_FALSE(read_date::dev_release);
        EXPECT_EQ(prefs().get_int("dev_rel"), 0);
        EXPECT_FALSE(prefs().has_key("NextMonth")) << "so the next start asks again";
        manager->ShowInterstitial(INTERSTITIALTYPE::SettingsInterstitial, true);
        manager->ShowInterstitial(INTERSTITIALTYPE::ExitInterstitial, true);
        // The counter is not reset between the starts, so zero covers both.
        EXPECT_EQ(custom_shown, 0);
        world.destroy(o);
        frames(1);
    }
    EXPECT_EQ(fetches(), 2);
    // The handler refers to a local counter, so it has to come off the shared event before the
    // test returns.
    AdManager::On_Show_Custom_Interstitial->remove(this);
}

TEST_F(StartUp, LevelStartsAreReportedInOrderOnce) {
    make_ads_object();
    // The counter holds the next level to report. Levels 1 and 2 move it to 3, the repeated 2 is
    // then behind it and is skipped, and level 3 leaves it at 4.
    prefs().set_int("level_start_count", 1);
    for (int level : {1, 2, 2, 3}) {
        GameManager::level_no = level;
        GameObject& o = world.create_object("level");
        o.add_component<level_Start_analytics>();
        frames(1);
        world.destroy(o);
        frames(1);
    }
    EXPECT_EQ(events, (std::vector<std::string>{R"(FH_Level_Start {"level_number":1})", R"(FH_Level_Start {"level_number":2})",
                                                R"(FH_Level_Start {"level_number":3})"}));
    EXPECT_EQ(prefs().get_int("level_start_count"), 4);
}

TEST_F(StartUp, FailuresOfTheFirstLevelsAndWinsOfTheHighestAreReported) {
    make_ads_object();
    // The event carries the count before it is raised: three failures report 1, 2 and 3 and leave
    // 4 stored.
    prefs().set_int("level_no_4_fail_count", 1);
    GameManager::level_no = 4;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = world.create_object("fail_panel");
        o.add_component<Level_Fail_Analytics>();
        frames(1);
        world.destroy(o);
    }
    EXPECT_EQ(events.back(), R"(FH_Level_no_4 {"_Fail_count_is":3})");
    EXPECT_EQ(prefs().get_int("level_no_4_fail_count"), 4);
    GameManager::level_no = 6;
    world.create_object("fail_panel").add_component<Level_Fail_Analytics>();
    // Level 6 is now the highest unlocked, which is what makes this win worth reporting.
    prefs().set_int("levels_unlocked", 6);
    world.create_object("success_panel").add_component<level_complete_analytics>();
    frames(1);
    // Three failures of level 4 and one win make four, so the failure on level 6 sent nothing.
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back(), R"(FH_Level_Complete {"level_number":6})");
}

TEST_F(StartUp, WithoutTheAdsObjectNothingIsReportedOrCounted) {
    prefs().set_int("level_start_count", 1);
    GameManager::level_no = 1;
    world.create_object("level").add_component<level_Start_analytics>();
    frames(1);
    EXPECT_TRUE(events.empty());
    // The counter must stay put when nothing is sent; had it moved on, level 1 could not be
    // reported by a later start.
    EXPECT_EQ(prefs().get_int("level_start_count"), 1);
}

TEST_F(StartUp, GatedControlsHideUntilTheDateCheckReleasesThem) {
    read_date::dev_release = false;
    GameObject& gated = world.create_object("gated");
    gated.add_component<can_enable>();
    GameObject& language = world.create_object("language");
    // Switched off while the flag is set, because the control decides on waking whether to hide
    // and would otherwise do so with the flag still false.
    language.set_active(false);
    language.add_component<can_enable>().is_language_changer_button = true;
    language.set_active(true);
    frames(1);
    EXPECT_FALSE(gated.active_self());
    EXPECT_TRUE(language.active_self());
}

TEST_F(StartUp, SharingCopiesTheTextAndSaysSo) {
    make_ads_object();
    GameObject& notice = world.create_object("notice");
    // Hidden at first, so that finding it active later shows that sharing turned it on.
    notice.set_active(false);
    auto& share = world.create_object("share").add_component<Share>();
    share.copied_notice = notice.ref();
    share.share_game();
    EXPECT_EQ(world.system<Clipboard>().text(),
              "Try this game as a challenge https://store.fernhollow.example/app?id=com.fernhollow.sniper");
    EXPECT_TRUE(notice.active_self());
    // Three seconds at 60 frames each, with two frames to spare for the notice to go.
    frames(60 * 3 + 2);
    EXPECT_FALSE(notice.active_self());

    auto& rate = world.create_object("rate").add_component<rate_us_panel>();
    rate.rate_us_ingame_pressed();
    EXPECT_EQ(opened.back(), links::rate_us_link.value());
    EXPECT_EQ(prefs().get_int("rate_us_propmt"), 1);
    // Makes sure the panel is showing for the second button, whatever the first press did to it.
    rate.game_object().set_active(true);
    rate.yes();
    EXPECT_TRUE(device->quit_requested());
}

}  // namespace
}  // namespace fh
