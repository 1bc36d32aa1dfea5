/*
 * Drives an ad network system through a stepped World and checks which callbacks a listener gets
 * and when. A test makes its requests, steps whole frames so that timers and callbacks can run,
 * then searches the recorded lines or looks at the ad's objects under /ads_network. An ad that is
 * to be shown goes through initialize, load, enough frames to pass the load time, then show; the
 * ready helper covers all but the last.
 */
#include <gtest/gtest.h>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/ads/ads_network.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"

namespace fh {
namespace {

// Records every callback as one line, in order.
struct Recorder : AdsListener {
    // Kept in arrival order, so a test can compare the whole list or search it for one line with
    // has().
    std::vector<std::string> heard;
    void on_initialization_complete() override { heard.push_back("init"); }
    void on_initialization_failed(const std::string& m) override { heard.push_back("init_failed " + m); }
    void on_ad_loaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void on_ad_failed_to_load(const std::string& p, const std::string& m) override { heard.push_back("no " + p + " " + m); }
    void on_show_failure(const std::string& p, const std::string& m) override { heard.push_back("show_failed " + p + " " + m); }
    void on_show_start(const std::string& p) override { heard.push_back("start " + p); }
    void on_show_click(const std::string& p) override { heard.push_back("click " + p); }
    void on_show_complete(const std::string& p, ShowCompletionState s) override {
        // The state is written as its integer: the tests expect 1 after a full watch and 0 after
        // an early close.
        heard.push_back("complete " + p + " " + std::to_string(int(s)));
    }
    void on_ads_did_finish(const std::string& p, ShowResult r) override {
        // Also an integer, but on another scale: 2 for watched to the end, 1 for closed early.
        heard.push_back("finish " + p + " " + std::to_string(int(r)));
    }
    bool has(const std::string& line) const { return std::find(heard.begin(), heard.end(), line) != heard.end(); }
};

class AdsNetworkTest : public ::testing::Test {
protected:
    // The world is declared before ads, so it already exists when this initialiser adds the system
    // to it.
    AdsNetworkTest() : ads(world.add_system<AdsNetwork>()) {
        ads.config().load_seconds = 1;
        ads.config().video_seconds = 3;
        ads.config().interstitial_seconds = 2;
        ads.config().placements = {{"Interstitial_Android", PlacementKind::Interstitial},
                                   {"Rewarded_Android", PlacementKind::Rewarded},
                                   {"Banner_Android", PlacementKind::Banner}};
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame: 1.1 s gives 66.5, cut to 66 steps. Without it
        // a product just below a whole number would lose a frame.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) world.step(1.f / 60);
    }
    // Runs 0.1 s past the one-second load time. The fatal assertion leaves this helper alone; the
    // calling test goes on after it.
    void ready(const std::string& placement) {
        ads.initialize("123", false, &rec);
        ads.load(placement, &rec);
        run(1.1f);
        ASSERT_TRUE(rec.has("loaded " + placement));
    }
    // Call it after show(): the lookup result is dereferenced, so the fullscreen object has to
    // exist by then.
    Button& close_button() { return *world.find("/ads_network/fullscreen/close")->get_component<Button>(); }

    World world;
    AdsNetwork& ads;
    Recorder rec;
};

TEST_F(AdsNetworkTest, LoadsArriveAfterTheLoadTimeAndCallbacksComeFromTheFrame) {
    ads.initialize("123", false, &rec);
    EXPECT_TRUE(rec.heard.empty()) << "never from inside the call";
    ads.load("Interstitial_Android", &rec);
    // 54 frames stay short of the load time, so the exact comparison below also proves that the
    // load has not reported yet.
    run(0.9f);
    EXPECT_EQ(rec.heard, std::vector<std::string>{"init"});
    run(0.2f);
    EXPECT_TRUE(rec.has("loaded Interstitial_Android"));
    // A placement the config does not list ends in "no fill", the same message as a lost draw
    // against the fill rate.
    ads.load("Unknown_Placement", &rec);
    run(1.1f);
    EXPECT_TRUE(rec.has("no Unknown_Placement no fill"));
}

TEST_F(AdsNetworkTest, FillRateIsDrawnFromTheSeededRandom) {
    ads.config().fill_rate = 0.5f;
    ads.initialize("123", false, &rec);
    world.random().queue_float(0.7f);  // over the rate: no fill
    ads.load("Interstitial_Android", &rec);
    // Queued just before the load that should draw it; 0.2 is under the rate of 0.5, so this one
    // fills.
    world.random().queue_float(0.2f);
    ads.load("Rewarded_Android", &rec);
    run(1.1f);
    EXPECT_TRUE(rec.has("no Interstitial_Android no fill"));
    EXPECT_TRUE(rec.has("loaded Rewarded_Android"));
}

TEST_F(AdsNetworkTest, AVideoWatchedToItsEndCompletesAndClosesItself) {
    ready("Rewarded_Android");
    ads.show("Rewarded_Android", &rec);
    EXPECT_TRUE(world.find("/ads_network/fullscreen")->active_in_hierarchy());
    run(1.f);
    // About 2 of the 3 seconds remain; the looser bound leaves room for frame rounding.
    EXPECT_GT(ads.seconds_left(), 1.5f);
    run(2.1f);
    EXPECT_FALSE(ads.is_showing());
    EXPECT_FALSE(world.find("/ads_network/fullscreen")->active_self());
    EXPECT_TRUE(rec.has("start Rewarded_Android"));
    EXPECT_TRUE(rec.has("complete Rewarded_Android 1"));
    EXPECT_TRUE(rec.has("finish Rewarded_Android 2"));
    ads.show("Rewarded_Android", &rec);
    run(0.1f);
    EXPECT_TRUE(rec.has("show_failed Rewarded_Android not ready")) << "a shown ad must be loaded again";
}

TEST_F(AdsNetworkTest, ClosingAVideoEarlyReportsItSkipped) {
    ready("Rewarded_Android");
    ads.show("Rewarded_Android", &rec);
    run(1.f);
    // One second into a three-second video. Frames follow the click so that the callbacks can be
    // delivered.
    close_button().click();
    run(0.1f);
    EXPECT_FALSE(ads.is_showing());
    EXPECT_TRUE(rec.has("complete Rewarded_Android 0"));
    EXPECT_TRUE(rec.has("finish Rewarded_Android 1"));
    EXPECT_FALSE(rec.has("complete Rewarded_Android 1"));
}

TEST_F(AdsNetworkTest, BannersShowOnlyWhenLoadedAndConsentIsTraced) {
    std::vector<std::string> lines;
    world.add_system<Trace>().capture([&](const std::string& l) { lines.push_back(l); });
    // Not loaded yet, so this request must leave the banner hidden.
    ads.banner_show("Banner_Android");
    EXPECT_FALSE(ads.banner_visible());
    ready("Banner_Android");
    ads.banner_set_position(BannerPosition::BottomCenter);
    ads.banner_show("Banner_Android");
    EXPECT_TRUE(ads.banner_visible());
    EXPECT_TRUE(world.find("/ads_network/banner")->active_in_hierarchy());
    ads.banner_hide();
    EXPECT_FALSE(world.find("/ads_network/banner")->active_self());
    ads.set_metadata("gdpr", "consent", "false");
    EXPECT_EQ(ads.metadata("gdpr", "consent"), "false");
    // Looks at the last traced line alone, so set_metadata has to be the latest traced call before
    // it.
    EXPECT_NE(lines.back().find(R"("ev":"consent","value":"false")"), std::string::npos) << lines.back();
}

TEST_F(AdsNetworkTest, OfflineNothingInitialisesOrLoads) {
    world.add_system<Device>().set_network_reachable(false);
    ads.initialize("123", false, &rec);
    ads.load("Interstitial_Android", &rec);
    run(1.1f);
    EXPECT_TRUE(rec.has("init_failed network unreachable"));
    EXPECT_TRUE(rec.has("no Interstitial_Android no fill"));
}

TEST_F(AdsNetworkTest, AForgottenListenerHearsNothingMore) {
    ads.initialize("123", false, &rec);
    ads.load("Interstitial_Android", &rec);
    // Both the initialisation and the load are still pending here; running past the load time
    // shows that neither is delivered.
    ads.forget(&rec);
    run(1.1f);
    EXPECT_TRUE(rec.heard.empty());
}

}  // namespace
}  // namespace fh
