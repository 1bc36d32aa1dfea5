#pragma once
// An axis-aligned rectangle: corner (x, y) and size. Which corner that is depends on the
// space: bottom-left for screen rectangles of the widget tree, top-left for the immediate GUI.
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace fh {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    vec2 min() const { return {x, y}; }
    vec2 max() const { return {x + width, y + height}; }
    vec2 size() const { return {width, height}; }
    vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    static Rect from_min_max(vec2 a, vec2 b) {
        const vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    friend bool operator==(const Rect&, const Rect&) = default;

    static void bind(FieldList<Rect>& f) {
        f.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
    }
};

}  // namespace fh
