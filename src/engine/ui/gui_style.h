#pragma once
// How the immediate GUI draws a label or a button: text size, colour and placement, and the
// background textures of a button at rest and while held.
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_anchor.h"

namespace fh {

struct GuiStyle {
    int font_size = 0;  // 0: the renderer's default size
    Color text_color{1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool word_wrap = false;
    std::string normal_background;
    std::string active_background;

    static void bind(FieldList<GuiStyle>& f) {
        f.field("font_size", &GuiStyle::font_size).range(0, 1000);
        f.field("text_color", &GuiStyle::text_color);
        f.field("alignment", &GuiStyle::alignment);
        f.field("word_wrap", &GuiStyle::word_wrap);
        f.field("normal_background", &GuiStyle::normal_background);
        f.field("active_background", &GuiStyle::active_background);
    }
};

}  // namespace fh
