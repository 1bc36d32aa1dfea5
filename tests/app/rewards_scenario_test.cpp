// The rewarded videos, the date check and the level reports as a player meets them: the whole
// game from the start-up scene, the simulated ads network filling every request quickly,
// fingers on the buttons of docs/ui.md, and what the player is left with read back from the
// profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/ui_fingers.h"
#include "engine/core/build.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/link_opener.h"
#include "engine/services/pref_store.h"
#include "engine/services/remote_config.h"
#include "engine/ui/text.h"
#include "engine/services/promo_server.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_rewards_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        options.headless = true;
        options.quiet = true;
        options.seed = 1;
        options.frames = 1 << 30;  // the test decides when the run is over
        options.profile_dir = (dir / "profile").string();
        options.settings = {"ads.fill_rate=1", "ads.load_seconds=0.5"};
    }
    void TearDown() override {
        runner.reset();
        reset_process_statics();
        fs::remove_all(dir);
    }

    void start() {
        runner.reset();
        reset_process_statics();
        ads.clear();
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->start([this](World& w) {
            w.system<Trace>().listen([this](std::string_view ev, std::initializer_list<TraceField> fields) {
                auto text = [&](const char* k) {
                    const TraceValue* v = find_field(fields, k);
                    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
                };
                if (ev == "ad") ads.push_back(text("op") + " " + text("placement") + " " + text("state"));
                if (ev == "level_built") levels_built.push_back(int(std::get<std::int64_t>(*find_field(fields, "level"))));
                if (ev == "coins" && level_paid < 0) level_paid = std::get<std::int64_t>(*find_field(fields, "paid"));
            });
        }));
    }
    World& world() { return runner->world(); }
    PrefStore& prefs() { return world().system<PrefStore>(); }

    // One frame, with a short real pause now and then so transfers on loopback move on.
    void frame() {
        runner->frame();
        if (++frames_ % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60); ++i) frame();
    }
    bool until(const std::function<bool()>& done, float max_seconds) {
        for (int i = 0; i < int(max_seconds * 60); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool shown(const std::string& path) {
        const GameObject* o = world().find(path);
        return o && o->active_in_hierarchy();
    }
    // A reward button shows itself as ready by its picture.
    bool ready(const std::string& path) {
        const GameObject* o = world().find(path);
        return o && o->active_in_hierarchy() && o->get_component<Image>()->enabled() && !network_panel_up();
    }
    bool network_panel_up() { return shown("/ads_network/fullscreen"); }
    void tap(const std::string& path) {
        ASSERT_TRUE(until([&] { return shown(path); }, 10)) << path << " never came on screen";
        ASSERT_TRUE(tap_element(world(), path, 7)) << path;
        seconds(0.1f);
    }
    // Consent, the loading bar and the first-run language, as a fresh player meets them.
    void to_main_menu() {
        tap("/Canvas/consent_dialog/agree_button");
        ASSERT_TRUE(until([&] { return shown("/Canvas/languages_panel/page_1/lang_1") || shown("/Canvas/main_menu_panel"); }, 15));
        if (shown("/Canvas/languages_panel/page_1/lang_1")) tap("/Canvas/languages_panel/page_1/lang_1");
        ASSERT_TRUE(until([&] { return shown("/Canvas/main_menu_panel/play_button"); }, 5));
    }
    // A rewarded video, from the button's press: to its end, or closed by its X after a second.
    void watch(const std::string& button, bool to_the_end) {
        ASSERT_TRUE(until([&] { return ready(button); }, 20)) << button << " never offered a video";
        tap(button);
        ASSERT_TRUE(until([&] { return network_panel_up(); }, 2)) << "no video after " << button;
        if (to_the_end) {
            ASSERT_TRUE(until([&] { return !network_panel_up(); }, 40));
        } else {
            seconds(1);
            tap("/ads_network/fullscreen/close");
        }
        seconds(0.2f);
    }
    bool saw(const std::string& ad) const { return std::find(ads.begin(), ads.end(), ad) != ads.end(); }

    fs::path dir;
    RunnerOptions options;
    std::unique_ptr<HeadlessRunner> runner;
    std::vector<std::string> ads;
    std::int64_t level_paid = -1;  // what the level's end paid first
    std::vector<int> levels_built;

private:
    int frames_ = 0;
};

TEST_F(WholeGame, TheDoubleCoinsVideoPaysTheLevelsCoinsAgainOnlyWhenWatchedToTheEnd) {
    options.autoplay = true;  // the pilot wins the first level; the test's finger takes the offer
    options.levels = 1;
    const std::string offer = "/HUD/level_success_panel/double_coins_button";
    for (const bool to_the_end : {true, false}) {
        SCOPED_TRACE(to_the_end ? "watched" : "closed early");
        fs::remove_all(dir);
        level_paid = -1;
        start();
        ASSERT_TRUE(until([&] { return ready(offer); }, 600)) << "the success panel never offered the video";
        ASSERT_GT(level_paid, 0);
        const std::int64_t before = prefs().get_int("total_coins");
        watch(offer, to_the_end);
        seconds(0.5f);
        if (to_the_end) {
            EXPECT_TRUE(saw("show Rewarded_Android completed"));
            EXPECT_EQ(prefs().get_int("total_coins"), before + level_paid) << "the level's coins once more";
        } else {
            EXPECT_TRUE(saw("show Rewarded_Android skipped"));
            EXPECT_EQ(prefs().get_int("total_coins"), before) << "a skipped video pays nothing";
        }
    }
}

TEST_F(WholeGame, TheLevelUnlockVideoOpensTheNextLevel) {
    start();
    to_main_menu();
    const int unlocked = prefs().get_int("levels_unlocked");
    tap("/Canvas/main_menu_panel/play_button");
    tap("/Canvas/Weapon_Selection/next_button");
    // The button shows only when the grid opens with a video ready; the first look asks the
    // network for one, and the grid opened again offers it.
    tap("/Canvas/mission_selection_panel/chapter_1/unlocked");
    tap("/Canvas/level_selection_panel/back_button");
    ASSERT_TRUE(until([&] { return saw("load Rewarded_Android loaded"); }, 10));
    seconds(0.1f);
    tap("/Canvas/mission_selection_panel/chapter_1/unlocked");
    watch("/Canvas/level_selection_panel/unlock_level_video", true);
    EXPECT_EQ(prefs().get_int("levels_unlocked"), unlocked + 1);
    // The reward panel says so over the hidden grid; its OK brings back a grid with the new
    // level open, and that level starts.
    ASSERT_TRUE(shown("/Canvas/level_reward_panel"));
    EXPECT_FALSE(shown("/Canvas/level_selection_panel"));
    tap("/Canvas/level_reward_panel/ok_button");
    ASSERT_TRUE(shown("/Canvas/level_selection_panel"));
    const std::string next = "/Canvas/level_selection_panel/grid/level_" + std::to_string(unlocked + 1) + "/unlocked";
    tap(next);
    ASSERT_TRUE(until([&] { return !levels_built.empty(); }, 10)) << "the new level never loaded";
    EXPECT_EQ(levels_built.back(), unlocked + 1);
}

TEST_F(WholeGame, TheWeaponUnlockButtonUnlocksOnTheThirdVideo) {
    start();
    to_main_menu();
    tap("/Canvas/main_menu_panel/play_button");
    const std::string card = "/Canvas/Weapon_Selection/weapon_2";
    const std::string button = card + "/locked/video_button";
    // As at the level grid, the first look at the card asks for the video.
    tap("/Canvas/Weapon_Selection/next_weapon_button");
    tap("/Canvas/Weapon_Selection/prev_button");
    ASSERT_TRUE(until([&] { return saw("load Rewarded_Android loaded"); }, 10));
    EXPECT_TRUE(prefs().has_key("2VideoAds")) << "the count is kept from the first look at the button";
    tap("/Canvas/Weapon_Selection/next_weapon_button");
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        EXPECT_EQ(prefs().get_int("weapons_unlocked_2"), 0);
        watch(button, true);
        EXPECT_EQ(world().find(button + "/count")->get_component<Text>()->text, std::to_string(video) + "/3");
    }
    EXPECT_EQ(prefs().get_int("2VideoAds"), 3);
    EXPECT_EQ(prefs().get_int("weapons_unlocked_2"), 1);
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 2) << "the unlocked weapon is the one taken";
    // The reward panel covers the weapon screen; its OK shows the card owned, with no BUY,
    // and the way on into the levels.
    ASSERT_TRUE(shown("/Canvas/weapon_reward_panel"));
    tap("/Canvas/weapon_reward_panel/ok_button");
    ASSERT_TRUE(shown(card));
    EXPECT_TRUE(shown(card + "/unlocked"));
    EXPECT_FALSE(shown(card + "/locked/buy_button"));
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection/next_button"));
    const int coins = prefs().get_int("total_coins");
    world().find(card + "/locked/buy_button")->get_component<Button>()->click();  // a stale BUY, pressed anyway
    seconds(0.1f);
    EXPECT_EQ(prefs().get_int("total_coins"), coins) << "an owned weapon is not paid for again";
}

// The coin offer's packs are not sold; it says so in the player's language and offers its
// coin video, whose reward panel shows the coins given and goes back to the offer.
TEST_F(WholeGame, TheCoinOfferSaysPacksAreNotSoldAndItsVideoGivesCoins) {
    start();
    to_main_menu();
    tap("/Canvas/main_menu_panel/language_button");
    tap("/Canvas/languages_panel/page_1/lang_2");  // Deutsch
    const std::string offer = "/Canvas/nec_panel";
    tap("/Canvas/main_menu_panel/coins_button");
    ASSERT_TRUE(shown(offer));
    tap(offer + "/pack_2");
    EXPECT_EQ(world().find(offer + "/hint")->get_component<Text>()->text,
              "Münzpakete werden in dieser Version nicht verkauft. Das Video unten bringt Gratismünzen.");
    if (!ready(offer + "/coin_video")) {  // the first look asks the network for a video
        tap(offer + "/ok_button");
        ASSERT_TRUE(until([&] { return saw("load Rewarded_Android loaded"); }, 10));
        tap("/Canvas/main_menu_panel/coins_button");
    }
    const int before = prefs().get_int("total_coins");
    watch(offer + "/coin_video", true);
    EXPECT_EQ(prefs().get_int("total_coins"), before + 100);
    ASSERT_TRUE(shown("/Canvas/reward_panel"));
    EXPECT_EQ(world().find("/Canvas/reward_panel/coins_text")->get_component<Text>()->text, "100");
    tap("/Canvas/reward_panel/ok_button");
    EXPECT_TRUE(shown(offer)) << "back at the coin offer";
    EXPECT_TRUE(until([&] { return ready(offer + "/coin_video"); }, 20)) << "the video is offered again";
    tap(offer + "/ok_button");
    EXPECT_TRUE(shown("/Canvas/main_menu_panel"));
}

// The main menu's rotating icon shows a promoted game and opens its store page.
TEST_F(WholeGame, TheMenusIconOfAPromotedGameOpensItsPage) {
    start();
    to_main_menu();
    const std::string icon = "/Canvas/main_menu_panel/native_icon";
    ASSERT_TRUE(until([&] { return !world().find(icon + "/icon")->get_component<Image>()->sprite.empty(); }, 5));
    EXPECT_FALSE(world().find(icon + "/game_name")->get_component<Text>()->text.empty());
    tap(icon);
    EXPECT_EQ(world().system<LinkOpener>().last_opened().rfind(world().system<Settings>().get_string("promo.store_prefix"), 0), 0u)
        << world().system<LinkOpener>().last_opened();
}

// The date check runs when the main menu comes up, on the day `--today` names.
TEST_F(WholeGame, AVideoInTheLevelsShopGivesAMedicKitOrAnAirStrike) {
    {  // a player who has used up the kits and strikes a new game comes with
        World w;
        PrefStore& p = w.add_system<PrefStore>(dir / "profile" / "prefs.db");
        p.set_int("air_strike_count", 0);
        p.set_int("medic_pack_count", 0);
    }
    start();
    to_main_menu();
    tap("/Canvas/main_menu_panel/play_button");
    tap("/Canvas/Weapon_Selection/next_button");
    tap("/Canvas/mission_selection_panel/chapter_1/unlocked");
    tap("/Canvas/level_selection_panel/grid/level_1/unlocked");
    tap("/HUD/start_panel/start_button");
    ASSERT_TRUE(until([&] { return shown("/HUD/ingame_penel") && !shown("/HUD/start_panel"); }, 5)) << "no play";
    const std::string store = "/HUD/store_panel";
    for (const auto& [pressed, video, key, notice, says] :
         {std::tuple{"air_strike_button", "air_strike_video", "air_strike_count", "/HUD/air_strike_reward_panel",
                     "You got 1 air strike!"},
          std::tuple{"medic_button", "medic_kit_video", "medic_pack_count", "/HUD/medic_reward_panel",
                     "You got 1 medic kit!"}}) {
        SCOPED_TRACE(video);
        // With none left, the HUD's button opens the shop. As at the level grid, the first
        // look asks the network for a video, and the shop opened again offers it.
        tap(std::string("/HUD/ingame_penel/") + pressed);
        ASSERT_TRUE(until([&] { return shown(store); }, 2));
        if (!ready(store + "/" + video)) {
            tap(store + "/back_button");
            ASSERT_TRUE(until([&] { return saw("load Rewarded_Android loaded"); }, 10));
            tap(std::string("/HUD/ingame_penel/") + pressed);
        }
        const int before = prefs().get_int(key);
        watch(store + "/" + video, true);
        EXPECT_TRUE(saw("show Rewarded_Android completed"));
        EXPECT_EQ(prefs().get_int(key), before + 1);
        EXPECT_FALSE(ready(store + "/" + video)) << "the button hides itself until the next video is ready";
        // A notice over the shop says what the video gave; its OK returns to the shop.
        ASSERT_TRUE(shown(notice));
        EXPECT_EQ(world().find(std::string(notice) + "/message")->get_component<Text>()->text, says);
        tap(std::string(notice) + "/ok_button");
        EXPECT_FALSE(shown(notice));
        ASSERT_TRUE(shown(store));
        // Back to play, even with the icon banner up under the shop.
        tap(store + "/back_button");
        ASSERT_FALSE(shown(store));
    }
    // The strike won is there to be used.
    tap("/HUD/ingame_penel/air_strike_button");
    EXPECT_EQ(prefs().get_int("air_strike_count"), 0);
    EXPECT_FALSE(shown(store));
}

TEST_F(WholeGame, TheDateCheckOnTheTwentySeventhOfDecemberIsDueOnTheSecondOfJanuary) {
    options.today = "2026-12-27";
    start();
    to_main_menu();
    EXPECT_EQ(prefs().get_int("NextYear"), 2027);
    EXPECT_EQ(prefs().get_int("NextMonth"), 1);
    EXPECT_EQ(prefs().get_int("NextDate"), 2);
}

// The settings and exit buttons ask for interstitials behind the date check. A holiday
// answered by the promotion server holds them back; a development build releases ads
// without asking, so there they show whatever the server says.
TEST_F(WholeGame, AHolidayKeepsTheMenuInterstitialsOff) {
    for (const bool holiday : {false, true}) {
        SCOPED_TRACE(holiday ? "holiday" : "working day");
        testing::PromoServer site("", holiday ? "--holiday" : "");
        ASSERT_TRUE(site.up());
        fs::remove_all(dir);
        options.settings = {"ads.fill_rate=1", "ads.load_seconds=0.5", "promo.base_url=" + site.base(),
                            "remote_config.url=" + site.base() + "config.json"};
        start();
        to_main_menu();
        // The setting fetched from the server, and the network's interstitial loaded.
        ASSERT_TRUE(until([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return world().system<RemoteConfig>().completed_fetches() >= 1 && saw("load Interstitial_Android loaded");
        }, 20));
        int shown_count = 0;
        for (const char* button : {"/Canvas/main_menu_panel/settings_button", "/Canvas/main_menu_panel/exit_button"}) {
            ads.clear();
            tap(button);
            seconds(0.3f);
            if (network_panel_up() || shown("/Canvas/promo_interstitial/picture")) ++shown_count;
            if (network_panel_up()) tap("/ads_network/fullscreen/close");
            if (shown("/Canvas/promo_interstitial/picture")) tap("/Canvas/promo_interstitial/picture/close_button");
            tap(button == std::string("/Canvas/main_menu_panel/settings_button") ? "/Canvas/setting_menu_panel/back_button"
                                                                                : "/Canvas/rate_us_panel/stay_button");
        }
        EXPECT_EQ(shown_count, holiday && !development_build ? 0 : 2);
        EXPECT_EQ(prefs().get_int("dev_rel"), holiday && !development_build ? 0 : 1);
    }
}

// Levels 1, 2, 2 (a loss, then a win) and 3, each chosen in the menu by the pilot; the level
// reports go to analytics.jsonl in the profile.
TEST_F(WholeGame, LevelStartsAreReportedOncePerLevel) {
    options.autoplay = true;
    options.frames = -1;
    struct Run {
        const char* skill;
        int levels;
    } runs[] = {{"perfect", 1}, {"idle", 1}, {"perfect", 2}};
    for (const Run& r : runs) {
        options.pilot_skill = r.skill;
        options.levels = r.levels;
        start();
        while (!runner->finished()) frame();
    }
    runner.reset();
    ASSERT_EQ(levels_built, (std::vector<int>{1, 2, 2, 3}));
    std::vector<int> started;
    std::ifstream in(dir / "profile" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        if (e["name"] == "FH_Level_Start") started.push_back(e["fields"]["level_number"]);
    }
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace fh
