/*
 * Works out how many pixels one canvas unit covers, from a fixed scale or from the screen size
 * against a reference size.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/world.h"

namespace fh {

float Canvas::scale_factor() const {
    // A zero or negative constant scale would collapse or mirror the tree, so it counts as 1.
    if (scale_mode == CanvasScaleMode::ConstantPixelSize) return constant_scale > 0 ? constant_scale : 1.f;
    const Screen& screen = world().system<Screen>();
    // The logarithms below need positive ratios.
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.width() <= 0 || screen.height() <= 0)
        return 1.f;
    const float w = std::log2(static_cast<float>(screen.width()) / reference_resolution.x);
    const float h = std::log2(static_cast<float>(screen.height()) / reference_resolution.y);
    // With a 1280x720 reference, a 2560x720 screen gives w = 1 and h = 0; a match of 0.5 yields
    // 2^0.5, about 1.41 pixels per unit.
    return std::exp2(w + (h - w) * clamp01(match_width_or_height));
}

Rect Canvas::screen_rect() const {
    const Screen& screen = world().system<Screen>();
    return {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

void Canvas::bind(Binding<Canvas>& b) {
    b.field("scale_mode", &Canvas::scale_mode);
    b.field("reference_resolution", &Canvas::reference_resolution);
    b.field("match_width_or_height", &Canvas::match_width_or_height).range(0, 1);
    b.field("constant_scale", &Canvas::constant_scale).range(0.001, 1000);
    b.field("sort_order", &Canvas::sort_order);
}

FH_REGISTER_COMPONENT(Canvas);

}  // namespace fh
