#pragma once
// A sprite drawn in the widget's rectangle, optionally only partly (bars, countdown rings).
#include <string>

#include "engine/ui/graphic.h"

namespace fh {

enum class ImageType { Simple, Sliced, Tiled, Filled };
FH_ENUM_NAMES(ImageType, "Simple", "Sliced", "Tiled", "Filled");
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
FH_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

class Image : public Graphic {
public:
    std::string sprite;
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool preserve_aspect = false;
    // With preserve_aspect, the sprite's border carries on to the rectangle's edges instead of
    // leaving them empty (a scope's dark surround at any screen shape).
    bool extend_edges = false;

    // The drawn fraction with a filled type, always within 0..1.
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);

    static void bind(Binding<Image>& b);

private:
    float fill_amount_ = 1;
};

}  // namespace fh
