/*
 * Turns anchors, offsets and the transform's local position and scale into a rectangle in pixels.
 * Both public queries go through compute, which climbs from parent to parent until it reaches a
 * canvas or falls back to the screen, then works its way down again, multiplying the scale level
 * by level. Nothing is cached, so a query repeats the climb.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace fh {

Rect RectTransform::screen_rect() const {
    vec2 scale;
    return compute(scale);
}

vec2 RectTransform::rect_size() const {
    vec2 scale;
    const Rect r = compute(scale);
    // The widget's own scale is in both the size and the divisor, so it cancels out. The floor
    // keeps a widget scaled to zero from dividing by zero.
    return r.size() / glm::max(scale, vec2(1e-6f));
}

Rect RectTransform::compute(vec2& scale) const {
    if (const Canvas* canvas = game_object().get_component<Canvas>()) {
        scale = vec2(canvas->scale_factor());
        return canvas->screen_rect();
    }
    Rect parent_rect;
    const Transform* parent = transform().parent();
    if (const RectTransform* above = parent ? parent->game_object().get_component<RectTransform>() : nullptr) {
        parent_rect = above->compute(scale);
    } else if (const Canvas* canvas = parent ? parent->game_object().get_component_in_parent<Canvas>() : nullptr) {
        scale = vec2(canvas->scale_factor());
        parent_rect = canvas->screen_rect();
    } else {
        const Screen& screen = world().system<Screen>();
        scale = vec2(1);
        parent_rect = {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    }

    const vec2 lo = parent_rect.min() + parent_rect.size() * anchor_min;
    const vec2 hi = parent_rect.min() + parent_rect.size() * anchor_max;
    const vec3 local = transform().local_position();
    const vec2 own_scale = vec2(transform().local_scale());
    // With a parent 200 pixels wide at 0, anchors and pivot 0.5, offset 10, size_delta 100 and
    // scale 2, the pivot lands at 120, the width is 200 and the rectangle runs from 20 to 220.
    const vec2 pivot_point = glm::mix(lo, hi, pivot) + (anchored_position + vec2(local)) * scale;
    const vec2 size = ((hi - lo) + size_delta * scale) * own_scale;
    // Comes after the offsets above, which are measured in the parent's units; children get the
    // widget's own scale too.
    scale *= own_scale;
    const vec2 corner = pivot_point - size * pivot;
    return Rect::from_min_max(corner, corner + size);
}

void RectTransform::stretch_to_parent() {
    anchor_min = vec2(0);
    anchor_max = vec2(1);
    anchored_position = vec2(0);
    size_delta = vec2(0);
}

void RectTransform::bind(Binding<RectTransform>& b) {
    b.field("anchor_min", &RectTransform::anchor_min);
    b.field("anchor_max", &RectTransform::anchor_max);
    b.field("pivot", &RectTransform::pivot);
    b.field("anchored_position", &RectTransform::anchored_position);
    b.field("size_delta", &RectTransform::size_delta);
}

FH_REGISTER_COMPONENT(RectTransform);

}  // namespace fh
