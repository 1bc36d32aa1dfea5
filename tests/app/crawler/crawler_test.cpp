// The whole game explored by a curious player with a fresh profile, once in English and once
// in German: every control on every screen it reaches, the levels played to a win and to a
// loss, the videos watched with the ads network filling every request. No screen may leave
// the player with nothing that responds, with time standing still for no reason shown, or
// without a way back to the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/crawler/crawler.h"
#include "engine/core/process_static.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

std::string describe(const Finding& f) {
    std::string out = f.what + "\n  on screen " + f.screen + "\n  after:";
    for (const std::string& step : f.steps) out += "\n    " + step;
    return out;
}

class Crawl : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_crawl_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        reset_process_statics();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_P(Crawl, EveryScreenAPlayerReachesLeavesAWayOn) {
    CrawlOptions options;
    options.dir = dir;
    options.language = GetParam();
    const auto began = std::chrono::steady_clock::now();
    const CrawlReport report = Crawler(options).crawl();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("crawl (language %d): %d screens, %d steps (%d presses, %d plays, %d ads to the end), %d runs, "
                "%llu frames, %.0f s of game time, %.1f s on this machine; %d actions left untried, %d not found "
                "again; longest way back to the main menu %d steps\n",
                options.language, report.screens, report.steps, report.presses, report.plays, report.ads_watched,
                report.runs, static_cast<unsigned long long>(report.frames), report.game_seconds, wall, report.untried, int(report.not_found_again.size()),
                report.longest_way_back);
    for (const auto& [language, screens] : report.screens_by_language)
        std::printf("  %d screens seen in %s\n", screens, language.c_str());
    std::set<std::string> missed(report.not_found_again.begin(), report.not_found_again.end());
    std::string missed_list;
    for (const std::string& m : missed) missed_list += " " + m;
    std::printf("  not come back to:%s\n", missed_list.c_str());
    for (const Finding& f : report.findings) ADD_FAILURE() << describe(f);

    // What a curious player meets, so that a crawl that stops short does not pass for one that
    // found nothing.
    for (const char* panel : {"/Canvas/main_menu_panel", "/Canvas/Weapon_Selection", "/Canvas/mission_selection_panel",
                              "/Canvas/level_selection_panel", "/Canvas/setting_menu_panel", "/Canvas/languages_panel",
                              "/Canvas/store_panel", "/Canvas/nec_panel", "/Canvas/rate_us_panel", "/HUD/start_panel",
                              "/HUD/ingame_penel", "/HUD/zoom_panel", "/HUD/pause_panel", "/HUD/level_success_panel",
                              "/HUD/level_fail_panel", "/HUD/store_panel", "/ads_network/fullscreen"})
        EXPECT_TRUE(report.panels.contains(panel)) << "the crawl never saw " << panel;
    EXPECT_GE(report.screens_by_language.size(), 1u);
}

// English, the first language, and German, the second on the language panel.
INSTANTIATE_TEST_SUITE_P(Languages, Crawl, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "English" : "German"; });

}  // namespace
}  // namespace fh
