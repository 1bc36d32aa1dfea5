#pragma once
// A set of immediate GUI styles configured in data: defaults for labels and buttons and a
// numbered list of custom styles.
#include <vector>

#include "engine/ui/gui_style.h"

namespace fh {

struct GuiSkin {
    GuiStyle label;
    GuiStyle button;
    std::vector<GuiStyle> custom_styles;

    // Out of range: a logged line and the label style.
    const GuiStyle& custom_style(int index) const;

    static void bind(FieldList<GuiSkin>& f) {
        f.field("label", &GuiSkin::label);
        f.field("button", &GuiSkin::button);
        f.field("custom_styles", &GuiSkin::custom_styles);
    }
};

}  // namespace fh
