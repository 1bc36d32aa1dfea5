#pragma once
// The ads network's own widgets: one canvas drawn over everything, kept across scene loads,
// with the full-screen panel (picture, title, countdown, close) and the banner bar. Buttons
// have fixed paths (/ads_network/fullscreen/close, /ads_network/fullscreen/picture,
// /ads_network/banner) so players, scripts and tests press them like any other button.
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/ads/ads_network.h"

namespace fh {

class World;
class GameObject;
class Text;
class Image;

class AdsPanels {
public:
    explicit AdsPanels(World& world) : world_(world) {}

    // `picture` is a sprite name; the buttons call back while the panel is up.
    void show_fullscreen(const std::string& title, const std::string& picture, std::function<void()> on_close,
                         std::function<void()> on_click);
    void set_countdown(const std::string& text);
    void hide_fullscreen();
    void show_banner(BannerPosition position, const std::string& picture, const std::string& caption);
    void hide_banner();

private:
    void build();
    World& world_;
    ObjectRef root_, fullscreen_, banner_;
    Ref<Text> countdown_, title_, banner_caption_;
    Ref<Image> full_picture_, banner_picture_;
    std::function<void()> on_close_, on_click_;
};

}  // namespace fh
