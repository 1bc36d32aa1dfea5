/*
 * Runs the promotion components against a local server that behaves, fails in a chosen way or is
 * not there at all. The ads object downloads the catalogue, then icons and full-screen pictures,
 * into numbered slots; the banner and the interstitial show those or fall back on packaged
 * content. The fixture builds both components with packaged data, and the tests drive frames until
 * the downloads reach a known state before looking at what is shown. Some state is static, such as
 * the picture counter and the flag for a running interstitial, so it belongs to no single
 * component.
 */
#include <gtest/gtest.h>

#include "ads/ads_access.h"
#include "ads/custom_banner_timer.h"
#include "ads/custom_interstitial.h"
#include "ads/native_icon_ad.h"
#include "ads/server_calling.h"
#include "ads/top_new_games.h"
#include "ads_fixture.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/services/picture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/services/promo_server.h"

namespace fh {
namespace {

using testing::PromoServer;

// Adds scene builders to the ads world. The icon and name pointers stay null until banner() has
// run, so a test calls it before reading them.
class Promotion : public testing::AdsWorld {
protected:
    // The icon banner of a screen: a bar with an icon and a name, filled from the packaged
    // catalogue and icons.
    custom_banner_timer& banner() {
        // Set up switched off, so the component wakes with its scene data in place.
        GameObject& holder = world.create_object("banner_holder");
        holder.set_active(false);
        GameObject& bar = world.create_object("bar", &holder.transform());
        icon = &world.create_object("icon", &bar.transform()).add_component<Image>();
        name = &world.create_object("name", &bar.transform()).add_component<Text>();
        auto& b = holder.add_component<custom_banner_timer>();
        b.banner_obj = bar.ref();
        b.icon = icon;
        b.game_name = name;
        // Seventeen entries let slots 1 to 16 be used as indexes directly; slot 0 stays empty and
        // must never be picked.
        b.game_images.assign(17, "");
        for (int k = 1; k <= 16; ++k) b.game_images[std::size_t(k)] = "promo/icons/" + std::to_string(k) + ".png";
        holder.set_active(true);
        return b;
    }
    // Built switched off for the same reason as the banner: the pictures and links have to be in
    // place when the component wakes.
    Custom_Interstitial& interstitial() {
        GameObject& holder = world.create_object("inst");
        holder.set_active(false);
        auto& bg = world.create_object("bg", &holder.transform()).add_component<RawImage>();
        auto& c = holder.add_component<Custom_Interstitial>();
        c.inst_bg = &bg;
        c.inst_images.assign(6, "");
        c.links.assign(6, "");
        for (int s = 1; s <= 5; ++s) {
            // Pictures are numbered against the slots: slot 1 takes 5.png and slot 5 takes 1.png,
            // the same 6 - n rule the downloaded pictures follow.
            c.inst_images[std::size_t(s)] = "promo/inst/" + std::to_string(6 - s) + ".png";
            c.links[std::size_t(s)] = "https://store.fernhollow.example/app?id=packaged" + std::to_string(s);
        }
        holder.set_active(true);
        return c;
    }
    Image* icon = nullptr;
    Text* name = nullptr;
};

TEST_F(Promotion, TheCatalogueIconsAndAPictureArriveFromTheServer) {
    PromoServer site;
    ASSERT_TRUE(site.up());
    make_ads_object(site.base());
    EXPECT_EQ(server->account_name_is, "FH");
    // The icons and the first full-screen picture arrive by separate downloads, so both are
    // awaited before anything is checked.
    ASSERT_TRUE(run_until([&] { return server->NativeIconGot && Get_Data_From_Server::inst_counter == 1; }));
    EXPECT_TRUE(server->LinksGot);
    EXPECT_EQ(server->native_names[2], "Marsh Ranger");
    EXPECT_EQ(server->native_links[2], "https://store.fernhollow.example/app?id=com.fernhollow.marshranger")
        << "spaces and a line break around the id are cleaned";
    EXPECT_EQ(server->native_links[3], "https://store.fernhollow.example/app?id=com.fernhollow.frosttrail");
    EXPECT_EQ(server->inst_links[1], "https://store.fernhollow.example/app?id=com.fernhollow.cedarpeak");
    EXPECT_EQ(server->NativeGamesDownloaded, 2);

    // Icon 6 is the second row's second square of the sheet.
    const PictureLibrary& pictures = world.system<PictureLibrary>();
    const Picture* six = pictures.find(server->native_images[6]);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->width, 128);
    const std::string sheet_bytes = world.system<Assets>().read_text("promo/site/com.fernhollow.sniper/ads.jpg");
    const Picture sheet = *decode_picture(sheet_bytes, {});
    // One square right and one square down, each 128 pixels, and one square in size. The pixels
    // are compared with the sheet decoded here, so a wrong row or column fails even though the
    // size is right.
    const Picture expected = crop(sheet, 128, 128, 128, 128);
    EXPECT_EQ(six->rgba, expected.rgba);

    // The picture fills slot 1 with the link of its own slot (picture n goes with slot 6 - n).
    const int n = server->PreRandVal;
    EXPECT_EQ(server->Selected_Inst_images[1], server->Inst_images[1]);
    EXPECT_EQ(server->Selected_inst_links[1], server->inst_links[std::size_t(6 - n)]);

    // A screen with ServerCalling fetches the second picture, never the same number again.
    world.create_object("screen").add_component<ServerCalling>();
    ASSERT_TRUE(run_until([&] { return Get_Data_From_Server::inst_counter == 2; }));
    EXPECT_NE(server->PreRandVal, n);
}

// One way for the server to misbehave, with what should still get through. The defaults describe a
// site from which no picture arrives.
struct BrokenSite {
    const char* flag;
    bool catalogue_kept;  // the catalogue itself arrives; only the pictures are broken
    int pictures = 0;     // full-screen pictures that still arrive
};

class PromotionWithBrokenSite : public Promotion, public ::testing::WithParamInterface<BrokenSite> {};

// Whatever the server does wrong, the downloads end in bounded time and the banner and the
// interstitial keep showing the packaged games.
TEST_P(PromotionWithBrokenSite, KeepsThePackagedContent) {
    const BrokenSite& b = GetParam();
    // The oversize body of 6,000,000 bytes is above the client's limit set below, 4 MiB or
    // 4,194,304 bytes, so those cases must be cut off by size.
    PromoServer site(b.flag, "--oversize-bytes 6000000");
    ASSERT_TRUE(site.up());
    settings->set("http.total_timeout_seconds", "1.5");
    // Set before the ads object exists, so that its first request already runs under the short
    // limits. A stalled or dripping reply then ends after 1.5 seconds.
    world.system<HttpClient>().set_limits({.connect_timeout_ms = 1000, .total_timeout_ms = 1500, .max_body_bytes = 4u << 20});
    LogCapture log;
    make_ads_object(site.base());
    const auto started = std::chrono::steady_clock::now();
    // Being idle is not enough, since nothing may have been requested in the first frames; hence
    // the wait past frame 5. The six seconds only stop a hang, and the next check holds the real
    // bound of four.
    ASSERT_TRUE(run_until([&] { return idle() && world.time().frame > 5; }, std::chrono::seconds(6))) << b.flag;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_EQ(server->LinksGot, b.catalogue_kept) << b.flag;
    EXPECT_FALSE(server->NativeIconGot) << b.flag;
    EXPECT_EQ(Get_Data_From_Server::inst_counter, b.pictures) << b.flag;

    // Built after the downloads have ended, so the component wakes to a failed server and has to
    // choose from its packaged slots.
    custom_banner_timer& bar = banner();
    frames(2);
    ASSERT_GT(bar.rand, 0);
    EXPECT_EQ(icon->sprite, "promo/icons/" + std::to_string(bar.rand) + ".png") << "a packaged icon";
    Custom_Interstitial& inst = interstitial();
    frames(2);
    inst.Show_Custom_Interstitial();
    EXPECT_FALSE(inst.SelectedLink.empty());
    EXPECT_TRUE(picture_exists(world, inst.inst_bg.get()->texture)) << inst.inst_bg.get()->texture;
}

INSTANTIATE_TEST_SUITE_P(Flags, PromotionWithBrokenSite,
                         ::testing::Values(BrokenSite{"status-404", false}, BrokenSite{"status-500", false},
                                           BrokenSite{"malformed-catalogue", false}, BrokenSite{"truncated", false},
                                           BrokenSite{"stall", false}, BrokenSite{"slow-drip", false},
                                           BrokenSite{"redirect-loop", false}, BrokenSite{"redirect-file", false},
                                           BrokenSite{"oversize-length", false}, BrokenSite{"oversize-chunked", false},
                                           BrokenSite{"html-as-jpeg", true}, BrokenSite{"wrong-size-sheet", true, 1}),
                         [](const auto& info) {
                             // Test names in GoogleTest may not contain hyphens, so status-404
                             // becomes status_404.
                             std::string n = info.param.flag;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// A catalogue that fails is fetched again with back-off in real time, not each time a screen
// that wants it comes up, and a run stops asking after six tries.
TEST_F(Promotion, AFailedCatalogueIsRetriedWithBackOffNotOnEveryScreen) {
    PromoServer site("status-500");
    ASSERT_TRUE(site.up());
    int fetched = 0;
    // Attached before the ads object is made, or the first fetch would go uncounted.
    world.system<Trace>().listen([&](std::string_view ev, std::initializer_list<TraceField> fields) {
        const TraceValue* url = find_field(fields, "url");
        // The order of the tests matters: the field may be absent, and std::get throws if the
        // value is not a string.
        fetched += ev == "http" && url && std::holds_alternative<std::string>(*url) &&
                   std::get<std::string>(*url).ends_with("compaign.html");
    });
    LogCapture log;
    make_ads_object(site.base());
    ASSERT_TRUE(run_until([&] { return fetched == 1 && idle(); }));
    for (int screen = 0; screen < 5; ++screen) {  // screens come and go, each asking again
        world.create_object("screen").add_component<ServerCalling>();
        // Five screens of 30 frames are 150 frames, about 2.5 seconds at 60 a second, far inside
        // the first wait of 30.
        frames(30);
    }
    EXPECT_EQ(fetched, 1) << "no screen starts a fetch during the back-off";
    // Tries after 30, 60, 120, 240 and 480 s of real time: six in all, then no more.
    // Long frames (the longest a frame may be), with a moment for the local server between.
    for (int i = 0; i < 40000 && (fetched < 6 || !idle()); ++i) {
        // The waits add up to 930 seconds, or about 2,800 steps of a third of a second; the cap of
        // 40,000 only ends a run that never gets there. World time runs far ahead of the clock on
        // the wall, so the short sleep gives the server time to answer.
        world.step(1.f / 3);
        if (!idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(fetched, 6);
    EXPECT_GE(world.time().real, 30 + 60 + 120 + 240 + 480);
    world.create_object("screen").add_component<ServerCalling>();
    // Ten minutes is longer than the longest wait so far, 480 seconds, and the new screen above
    // has asked as well, so a seventh try on that wait would show up.
    for (int i = 0; i < 3 * 600; ++i) world.step(1.f / 3);  // ten minutes more
    EXPECT_EQ(fetched, 6);
    EXPECT_TRUE(log.contains("the promotion catalogue not fetched after 6 tries"));
}

TEST_F(Promotion, TheBannerRotatesDownloadedIconsAndNeverShowsTheGamesOwnPage) {
    PromoServer site;
    ASSERT_TRUE(site.up());
    make_ads_object(site.base());
    ASSERT_TRUE(run_until([&] { return server->NativeIconGot; }));
    custom_banner_timer& bar = banner();
    std::set<int> shown;
    for (int i = 0; i < 60; ++i) {
        // Four seconds are 240 frames, and the extra one makes sure the change has happened before
        // the slot is read.
        frames(241);  // a new game every 4 seconds
        shown.insert(bar.rand);
        EXPECT_EQ(icon->sprite, server->native_images[std::size_t(bar.rand)]);
        EXPECT_EQ(name->text, server->native_names[std::size_t(bar.rand)]);
    }
    EXPECT_FALSE(shown.count(16)) << "slot 16 is Fernhollow's own page";
    // Leaving out slot 16 gives 15 possible slots, and at least 11 of them must turn up in the 60
    // turns.
    EXPECT_GT(shown.size(), 10u);
    bar.open_link();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), server->native_links[std::size_t(bar.rand)]);
}

TEST_F(Promotion, OfflineEverythingPromotionalStaysHidden) {
    // Comes first so that the ads object and every component start without a network.
    device->set_network_reachable(false);
    make_ads_object();
    custom_banner_timer& bar = banner();
    GameObject& icon_holder = world.create_object("icon_ad");
    icon_holder.add_component<native_icon_ad>();
    GameObject& new_games = world.create_object("new_games");
    new_games.add_component<Top_new_games>();
    Custom_Interstitial& inst = interstitial();
    frames(3);
    // The banner hides its bar, while the two components below switch off the object they sit on.
    EXPECT_FALSE(bar.banner_obj.get()->active_self());
    EXPECT_FALSE(icon_holder.active_self());
    EXPECT_FALSE(new_games.active_self());
    inst.Show_Custom_Interstitial();
    EXPECT_FALSE(inst.inst_bg.get()->game_object().active_self());
    EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
}

TEST_F(Promotion, TheInterstitialOpensItsGameAndCloses) {
    make_ads_object();
    Custom_Interstitial& inst = interstitial();
    frames(2);
    // Goes through the event rather than a direct call, so it also proves that the interstitial is
    // listening after its first frames.
    AdManager::On_Show_Custom_Interstitial->raise();
    EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
    EXPECT_TRUE(inst.inst_bg.get()->game_object().active_self());
    // A copy, so the comparison does not depend on what closing leaves in the component.
    const std::string link = inst.SelectedLink;
    EXPECT_FALSE(link.empty());
    EXPECT_NE(inst.inst_bg.get()->texture, "");
    inst.open_game();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], link);
    EXPECT_FALSE(inst.inst_bg.get()->game_object().active_self());
    EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
}

}  // namespace
}  // namespace fh
