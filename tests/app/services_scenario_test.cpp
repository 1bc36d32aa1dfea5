// A fresh player's first level through the start-up scene and the menu, with the services
// around play real: the ads network, the promotion server on loopback, analytics. Online the
// player agrees to data use and meets the ads; offline everything promotional stays away
// and the game plays the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ads/custom_banner_timer.h"
#include "ads/get_data_from_server.h"
#include "app/headless_runner.h"
#include "engine/core/build.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/promo_server.h"
#include "engine/ui/image.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

class FreshStart : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_services_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        options.headless = true;
        options.quiet = true;
        options.autoplay = true;
        options.levels = 1;
        options.seed = 1;
        options.profile_dir = (dir / "profile").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays to the end of the first level's result, with short real pauses so downloads
    // move on; notes what the player saw on the way.
    void play() {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.start());
        World& world = runner.world();
        world.system<Trace>().listen([this](std::string_view ev, std::initializer_list<TraceField> fields) {
            auto text = [&](const char* k) {
                const TraceValue* v = find_field(fields, k);
                return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
            };
            if (ev == "ad") ads.push_back(text("op") + " " + text("placement") + " " + text("state"));
            if (ev == "consent") consent = text("value");
            if (ev == "http" && text("url").ends_with("compaign.html"))
                catalogue_status = std::get<std::int64_t>(*find_field(fields, "status"));
        });
        for (int frame = 0; frame < 60 * 90 && !runner.finished(); ++frame) {
            runner.frame();
            if (frame % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
            const bool menu = world.system<SceneManager>().active_scene() == "main_menu";
            if (menu)
                // What the main menu shows while it is up.
                if (GameObject* b = world.find("/Canvas/main_menu_panel/new_games_button");
                    b && b->transform().parent()->game_object().active_in_hierarchy())
                    new_games_shown = b->active_self();
            if (GameObject* icon = menu ? world.find("/Canvas/promo_banner/bar/icon") : nullptr)
                if (icon->active_in_hierarchy() && icon->get_component<Image>()->sprite.starts_with("runtime:"))
                    banner_showed_download = true;
            if (GameObject* b = world.find("/HUD/level_success_panel/double_coins_button"); b && b->active_in_hierarchy())
                double_coins_button_shown = b->get_component<Image>()->enabled();
        }
        won = runner.wins() == 1;
    }
    bool saw(const std::string& ad) const { return std::find(ads.begin(), ads.end(), ad) != ads.end(); }

    fs::path dir;
    RunnerOptions options;
    std::vector<std::string> ads;
    std::string consent;
    std::int64_t catalogue_status = -1;
    bool new_games_shown = false, banner_showed_download = false, double_coins_button_shown = false;
    bool won = false;
};

TEST_F(FreshStart, OnlineTheAdsAndThePromotionComeFromTheirServices) {
    testing::PromoServer site;
    ASSERT_TRUE(site.up());
    options.settings = {"promo.base_url=" + site.base()};
    play();
    EXPECT_TRUE(won);
    EXPECT_EQ(consent, "true") << "the pilot agrees to the consent question";
    // Development builds run the ads network in its test mode.
    EXPECT_TRUE(saw(std::string("initialize 5531207 ") + (development_build ? "test" : "live")));
    EXPECT_EQ(catalogue_status, 200);
    EXPECT_TRUE(banner_showed_download) << "the menu's banner rotates downloaded icons";
    EXPECT_TRUE(saw("show Interstitial_Android started")) << "the level-end interstitial";
    EXPECT_TRUE(double_coins_button_shown) << "the success panel offers the double-coins video";
}

TEST_F(FreshStart, OfflineNothingPromotionalShowsAndTheLevelPlaysTheSame) {
    options.offline = true;
    play();
    EXPECT_TRUE(won);
    EXPECT_TRUE(saw("initialize 5531207 failed"));
    EXPECT_FALSE(saw("show Interstitial_Android started"));
    EXPECT_FALSE(banner_showed_download);
    EXPECT_FALSE(double_coins_button_shown) << "reward buttons hide without a network";
    EXPECT_FALSE(new_games_shown) << "the new-games button takes itself away";
}

}  // namespace
}  // namespace fh
