#pragma once
// The root of a widget tree drawn over the screen. Its rectangle is the whole screen; widget
// sizes and offsets below it are in canvas units, which it scales to pixels.
#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace fh {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
FH_ENUM_NAMES(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

class Canvas : public Component {
public:
    CanvasScaleMode scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    vec2 reference_resolution{1280, 720};
    // 0 follows the screen width, 1 the height, in between a blend (in log space, so a screen
    // twice as wide and half as tall keeps scale 1 at 0.5).
    float match_width_or_height = 0;
    float constant_scale = 1;  // pixels per unit with ConstantPixelSize
    int sort_order = 0;        // higher canvases draw on top and take touches first

    // Pixels per canvas unit.
    float scale_factor() const;
    // The whole screen in pixels, origin bottom-left.
    Rect screen_rect() const;

    static void bind(Binding<Canvas>& b);
};

}  // namespace fh
