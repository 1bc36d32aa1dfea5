#pragma once
// Places a widget inside its parent's rectangle (or the canvas's): anchors as fractions of
// the parent, a pivot as a fraction of itself, and offsets in canvas units. The object's
// transform keeps the hierarchy; its local position adds to the anchored position and its
// local scale scales the rectangle about the pivot, so code that slides or pulses a panel
// through its transform moves it on screen.
#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace fh {

class RectTransform : public Component {
public:
    vec2 anchor_min{0.5f};
    vec2 anchor_max{0.5f};
    vec2 pivot{0.5f};
    vec2 anchored_position{0};
    vec2 size_delta{100};

    // Pixels, origin bottom-left, as touches report them.
    Rect screen_rect() const;
    bool contains_screen_point(vec2 p) const { return screen_rect().contains(p); }
    // The rectangle's size in canvas units, the units its children's offsets are given in; it
    // stays the same at every window size that keeps the aspect.
    vec2 rect_size() const;
    // Anchors to the parent's corners with no margin.
    void stretch_to_parent();

    static void bind(Binding<RectTransform>& b);

private:
    // The rectangle and the pixels per local unit in effect for this widget's children.
    Rect compute(vec2& scale) const;
};

}  // namespace fh
