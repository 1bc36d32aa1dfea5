#include "level/charger_pointer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace fh {

void charger_pointer::bind(Binding<charger_pointer>& b) {
    b.field("keep_clear", &charger_pointer::keep_clear)
        .field("edge_margin", &charger_pointer::edge_margin).at_least(0)
        .field("hang", &charger_pointer::hang).at_least(0);
}

namespace {

// `r` grown by `by` on every side.
Rect grown(const Rect& r, vec2 by) { return {r.x - by.x, r.y - by.y, r.width + 2 * by.x, r.height + 2 * by.y}; }

}  // namespace

void charger_pointer::point_at(const Camera& cam, vec3 world, vec2 offset) {
    auto* rect = game_object().get_component<RectTransform>();
    const Canvas* canvas = game_object().get_component_in_parent<Canvas>();
    if (!rect || !canvas) return;
    const float scale = canvas->scale_factor();
    const Rect screen = canvas->screen_rect();
    const vec2 half_size = rect->rect_size() * scale * 0.5f;

    // Screen pixels, y up. A point behind the view projects mirrored: turn it back, and send
    // it past the edge on its side.
    vec3 v = cam.world_to_viewport_point(world);
    const bool behind = v.z < 0;
    if (behind) v = vec3(1 - v.x, 1 - v.y, -v.z);
    vec2 at = screen.min() + vec2(v.x, v.y) * screen.size() + offset * scale;
    const vec2 centre = screen.center();
    const float margin = edge_margin * scale;
    const Rect inner = grown(screen, -(half_size + vec2(margin)));
    at_edge_ = behind || !inner.contains(at);

    const char* sprite = "pointer";
    // Which way a slide off a control may go: along the edge an arrow sits on; any way over
    // the open view.
    bool slide_x = true, slide_y = true;
    if (at_edge_) {
        vec2 d = at - centre;
        if (behind && glm::length(d) < 1) d = vec2(1, 0);
        if (behind) d *= 1e4f;  // far out on its side
        // Where the line from the centre to the point leaves the inner rectangle.
        const float tx = d.x != 0 ? (inner.width * 0.5f) / std::abs(d.x) : 1e9f;
        const float ty = d.y != 0 ? (inner.height * 0.5f) / std::abs(d.y) : 1e9f;
        const float t = std::min({tx, ty, 1.f});
        at = centre + d * t;
        const bool side = tx <= ty;
        sprite = side ? (d.x < 0 ? "pointer_left" : "pointer_right") : (d.y < 0 ? "pointer_down" : "pointer_up");
        slide_x = !side;
        slide_y = side;
    } else {
        // Hanging over the point, its tip just above it.
        at.y += half_size.y + hang * scale;
    }

    // Off every control: out of the first one it covers by the shorter way its edge allows,
    // twice over for controls side by side.
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (const Ref<RectTransform>& clear : keep_clear) {
            const RectTransform* c = clear.get();
            if (!c || !c->game_object().active_in_hierarchy()) continue;
            const Rect r = grown(c->screen_rect(), half_size + vec2(2 * scale));
            if (!r.contains(at)) continue;
            float best = 1e9f;
            vec2 to = at;
            const auto consider = [&](vec2 p) {
                if (!grown(screen, -half_size).contains(p)) return;
                if (glm::length(p - at) < best) best = glm::length(p - at), to = p;
            };
            if (slide_x) consider({r.x - 0.5f, at.y}), consider({r.x + r.width + 0.5f, at.y});
            if (slide_y) consider({at.x, r.y - 0.5f}), consider({at.x, r.y + r.height + 0.5f});
            at = to;
            moved = true;
        }
        if (!moved) break;
    }

    if (auto* picture = game_object().get_component<Image>()) picture->sprite = sprite;
    rect->anchored_position = (at - centre) / scale;
}

FH_REGISTER_COMPONENT(charger_pointer);

}  // namespace fh
