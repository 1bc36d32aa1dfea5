#pragma once
// A text label.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace fh {

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty: the renderer's default face
    int font_size = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void set_text(std::string value) { text = std::move(value); }

    static void bind(Binding<Text>& b);
};

}  // namespace fh
