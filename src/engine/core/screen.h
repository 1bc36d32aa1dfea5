#pragma once
// The device screen as the game sees it: size in pixels, orientation, sleep timeout and the
// target frame rate. The front end keeps the size current; headless runs use a phone-like
// landscape default.
#include "engine/core/world_system.h"

namespace fh {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen : public WorldSystem {
public:
    explicit Screen(World& world, int width = 1280, int height = 720) : WorldSystem(world), width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    void set_size(int width, int height) { width_ = width; height_ = height; }
    void set_dpi(float dpi) { dpi_ = dpi; }

    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // Seconds without input before the device may sleep; negative means never.
    int sleep_timeout = -1;
    int target_frame_rate = 60;

private:
    int width_, height_;
    float dpi_ = 160;
};

}  // namespace fh
