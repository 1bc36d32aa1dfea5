/*
 * Binds the sprite widget's settings and keeps its drawn fraction within range.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace fh {

// NaN compares false with both limits, so it is turned into 0 before clamping.
void Image::set_fill_amount(float amount) { fill_amount_ = std::isnan(amount) ? 0.f : clamp01(amount); }

void Image::bind(Binding<Image>& b) {
    b.base<Graphic>();
    b.field("sprite", &Image::sprite);
    b.field("image_type", &Image::image_type);
    b.field("fill_method", &Image::fill_method);
    b.field("fill_amount", &Image::fill_amount_).range(0, 1);
    b.field("fill_origin", &Image::fill_origin);
    b.field("fill_clockwise", &Image::fill_clockwise);
    b.field("preserve_aspect", &Image::preserve_aspect);
    b.field("extend_edges", &Image::extend_edges);
    // Lets an event binding drive the fill by name, for example from a slider's value.
    b.op<&Image::set_fill_amount>("set_fill_amount");
}

FH_REGISTER_COMPONENT(Image);

}  // namespace fh
