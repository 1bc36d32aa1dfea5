/*
 * Builds the services around play in dependency order. Settings come first, with the run's
 * overrides applied, because the device takes its app identifier from them. The device is then
 * given its network state and date before the network clients are added. Analytics gets a consent
 * function that reads the saved answer whenever it is called.
 */
#include "app/services_setup.h"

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
#include "level/game_names.h"

namespace fh {

void install_services(World& world, const RunnerOptions& options, const std::filesystem::path& profile) {
    const std::filesystem::path file = world.system<Assets>().root() / "settings.json";
    // Without the file the settings start from their defaults, and the overrides below still
    // apply.
    Settings& settings = std::filesystem::exists(file) ? world.add_system<Settings>(file) : world.add_system<Settings>();
    // Must stay ahead of the reads below, so that an override of app.identifier reaches the
    // device.
    for (const std::string& assignment : options.settings) settings.override_with(assignment);

    Device& device = world.add_system<Device>();
    device.set_network_reachable(!options.offline);
    if (!options.today.empty()) device.set_today(parse_calendar_date(options.today));
    device.set_app_identifier(settings.get_string("app.identifier", device.app_identifier()));

    world.add_system<HttpClient>();
    world.add_system<PictureLibrary>();
    world.add_system<AdsNetwork>();
    world.add_system<RemoteConfig>();
    // The player's answer to the start-up data question decides whether analytics leave the
    // machine; until it is given they wait.
    world.add_system<Analytics>(profile / "analytics.jsonl").set_consent([&world] {
        const PrefStore& prefs = world.system<PrefStore>();
        // A missing key and a stored value differ: no key means unanswered, 1 means agreed, and
        // another stored number, such as 0, means refused.
        if (!prefs.has_key(key::PlayerConsent)) return DataConsent::Unanswered;
        return prefs.get_int(key::PlayerConsent) == 1 ? DataConsent::Agreed : DataConsent::Refused;
    });
    world.add_system<LinkOpener>();
    world.add_system<Clipboard>();
}

}  // namespace fh
