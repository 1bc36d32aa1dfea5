#pragma once
// What the ad and promotion components ask of the platform, in one place: whether ads may
// run (the device has a network), and the ads object's components.
namespace fh {

class World;
class AdManager;
class VantaAds;
class Get_Data_From_Server;

// Ads, banners and promotion run only with network access.
bool ads_allowed(const World& world);

// The components of the object tagged "ads_obj", or null.
AdManager* find_ad_manager(const World& world);
Get_Data_From_Server* find_server_script(const World& world);

}  // namespace fh

#include <string>
#include <string_view>

namespace fh {

// The store's page for a package id (the store prefix is a setting).
std::string store_page(const World& world, std::string_view package_id);
// This game's own store page, which the promotion never shows.
std::string own_store_page(const World& world);
// A data-relative sprite name that exists, or a run-time picture.
bool picture_exists(const World& world, const std::string& name);

}  // namespace fh
