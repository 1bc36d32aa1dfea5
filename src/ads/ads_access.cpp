/*
 * Answers the ad components' questions by looking systems and the tagged ads object up afresh on
 * every call, so nothing here goes stale when a scene changes. A missing system or object gives a
 * fallback (true, null, an empty string or false) instead of a failure.
 */
#include "ads/ads_access.h"

#include "ads/ad_manager.h"
#include "ads/get_data_from_server.h"
#include "engine/core/world.h"
#include "engine/services/device.h"
#include "level/game_names.h"

namespace fh {

// A world without a Device counts as online: only a device that reports no network blocks ads.
bool ads_allowed(const World& world) {
    const Device* device = world.find_system<Device>();
    return !device || device->network_reachable();
}

AdManager* find_ad_manager(const World& world) {
    GameObject* ads = world.find_with_tag(tag::ads_obj);
    return ads ? ads->get_component<AdManager>() : nullptr;
}

Get_Data_From_Server* find_server_script(const World& world) {
    GameObject* ads = world.find_with_tag(tag::ads_obj);
    return ads ? ads->get_component<Get_Data_From_Server>() : nullptr;
}

}  // namespace fh

#include "engine/scene/assets.h"
#include "engine/services/picture_library.h"
#include "engine/services/settings.h"

namespace fh {

// Without Settings the result is the bare package id, with no prefix.
std::string store_page(const World& world, std::string_view package_id) {
    const Settings* s = world.find_system<Settings>();
    return (s ? s->get_string("promo.store_prefix") : std::string()) + std::string(package_id);
}

// Goes through store_page so that it has the same form as the links built from catalogue ids.
std::string own_store_page(const World& world) {
    const Device* device = world.find_system<Device>();
    return store_page(world, device ? device->app_identifier() : std::string());
}

bool picture_exists(const World& world, const std::string& name) {
    if (name.empty()) return false;
    if (const PictureLibrary* pictures = world.find_system<PictureLibrary>(); pictures && pictures->find(name)) return true;
    const Assets* assets = world.find_system<Assets>();
    return assets && assets->exists(name);
}

}  // namespace fh
