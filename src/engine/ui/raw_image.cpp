/*
 * Exposes the texture and its uv rectangle to scene data, alongside Graphic's fields.
 */
#include "engine/ui/raw_image.h"

namespace fh {

void RawImage::bind(Binding<RawImage>& b) {
    b.base<Graphic>();
    b.field("texture", &RawImage::texture);
    b.field("uv_rect", &RawImage::uv_rect);
}

FH_REGISTER_COMPONENT(RawImage);

}  // namespace fh
