#pragma once
// A whole texture (or the part named by a uv rectangle) drawn in the widget's rectangle;
// used for pictures that arrive at run time.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace fh {

class RawImage : public Graphic {
public:
    std::string texture;
    Rect uv_rect{0, 0, 1, 1};

    static void bind(Binding<RawImage>& b);
};

}  // namespace fh
