#pragma once
// A runtime with the real services around play and the persistent ads object built as the
// start-up scene builds it, for the ad and promotion components' tests. The promotion server
// is the local one when a test starts it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/ads_count_analytics.h"
#include "ads/get_data_from_server.h"
#include "ads/links.h"
#include "ads/vanta_ads.h"
#include "engine/core/process_static.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/ads/ads_network.h"
#include "engine/services/analytics.h"
#include "engine/services/clipboard.h"
#include "engine/services/device.h"
#include "engine/services/http_client.h"
#include "engine/services/link_opener.h"
#include "engine/services/picture_library.h"
#include "engine/services/pref_store.h"
#include "engine/services/remote_config.h"
#include "engine/services/settings.h"

namespace fh::testing {

class AdsWorld : public ::testing::Test {
protected:
    AdsWorld() {
        reset_process_statics();
        world.add_system<Assets>(std::filesystem::path(FH_SOURCE_DIR) / "data");
        world.add_system<Trace>().listen([this](std::string_view ev, std::initializer_list<TraceField> fields) {
            if (ev == "analytics") events.push_back(std::get<std::string>(*find_field(fields, "name")) + " " +
                                                    std::get<std::string>(*find_field(fields, "fields")));
            if (ev == "link_opened") opened.push_back(std::get<std::string>(*find_field(fields, "url")));
            if (ev == "http") requests.push_back(std::get<std::string>(*find_field(fields, "url")));
        });
        settings = &world.add_system<Settings>(std::filesystem::path(FH_SOURCE_DIR) / "data/settings.json");
        settings->set("remote_config.url", "");
        device = &world.add_system<Device>();
        world.add_system<PrefStore>();
        world.add_system<HttpClient>();
        world.add_system<PictureLibrary>();
        network = &world.add_system<AdsNetwork>();
        network->config().load_seconds = 0.5f;
        network->config().fill_rate = 1;
        world.add_system<RemoteConfig>();
        world.add_system<Analytics>();
        world.add_system<LinkOpener>();
        world.add_system<Clipboard>();
    }

    // The ads object, as the start-up scene makes it; `site` is the promotion server's root.
    void make_ads_object(const std::string& site = "http://127.0.0.1:1/") {
        settings->set("promo.base_url", site);
        GameObject& o = world.create_object("ads_obj");
        server = &o.add_component<Get_Data_From_Server>();
        manager = &o.add_component<AdManager>();
        vanta = &o.add_component<VantaAds>();
        o.add_component<Ads_Count_Analytics>();
        o.add_component<links>();
        ads = &o;
    }

    // Frames of 1/60 s with a short real pause, so transfers move on, until `done` or `limit`.
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            world.step(1.f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.f / 60);
    }
    bool idle() { return world.system<HttpClient>().in_flight() == 0; }
    PrefStore& prefs() { return world.system<PrefStore>(); }

    World world;
    Settings* settings = nullptr;
    Device* device = nullptr;
    AdsNetwork* network = nullptr;
    GameObject* ads = nullptr;
    Get_Data_From_Server* server = nullptr;
    AdManager* manager = nullptr;
    VantaAds* vanta = nullptr;
    std::vector<std::string> events, opened, requests;
};

}  // namespace fh::testing
