/*
 * Reads the live scene to tell what a tap could act on at this moment. Controls pass a chain of
 * tests, from interactable to on screen to drawn to uncovered, and what is left is raycast to see
 * whether the tap lands on the control itself. Panels and sections come from depth in the
 * transform tree instead, with no look at what is drawn over them. Nothing is kept between calls,
 * so each result describes the world as it stood when asked.
 */
#include "app/crawler/screen_controls.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace fh {

namespace {

// The order the renderer draws widgets in, as a sortable key.
std::vector<std::int64_t> draw_key(const GameObject& object) {
    std::vector<std::int64_t> key;
    ui_draw_key(object, key);
    return key;
}

// A widget for which no Canvas is found passes; only a canvas that is found and switched off rules
// it out.
bool on_live_canvas(const GameObject& object) {
    const Canvas* canvas = object.get_component_in_parent<Canvas>();
    return !canvas || canvas->is_active_and_enabled();
}

// A picture that hides what lies under it: an image or raw image, mostly opaque. Texts are
// drawn glyph by glyph and hide nothing; a sprite's own transparent parts are not looked at.
bool hides(const Graphic& g) {
    if (g.color.a < 0.5f) return false;
    // A filled image counts as a cover only when more than half full: 0.5 does not hide, 0.6 does,
    // wherever the filled part lies.
    if (const auto* image = dynamic_cast<const Image*>(&g))
        return image->image_type != ImageType::Filled || image->fill_amount() > 0.5f;
    return dynamic_cast<const RawImage*>(&g) != nullptr;
}

// Something of the control is drawn: a reward button that hides itself turns its picture off
// and its children inactive, and stays interactable.
bool drawn(const EventSystem& events, const GameObject& control) {
    for (const Graphic* g : events.graphics()) {
        // The alpha limit is far lower than in hides(): a picture at 0.2 is enough to show its
        // control, yet covers nothing.
        if (!g->is_active_and_enabled() || g->color.a < 0.05f || !g->transform().is_child_of(control.transform())) continue;
        if (const auto* text = dynamic_cast<const Text*>(g); text && text->text.empty()) continue;
        if (on_live_canvas(g->game_object())) return true;
    }
    return false;
}

bool drawn_over(const EventSystem& events, const GameObject& control, vec2 point) {
    const std::vector<std::int64_t> own = draw_key(control);
    for (const Graphic* g : events.graphics()) {
        if (!g->is_active_and_enabled() || !hides(*g)) continue;
        // The control's own parts are skipped, or an icon drawn after its button would count as
        // covering it.
        if (g->transform().is_child_of(control.transform())) continue;
        const RectTransform* rect = g->rect_transform();
        if (!rect || !rect->contains_screen_point(point) || !on_live_canvas(g->game_object())) continue;
        // Vectors compare element by element and a longer one wins over its own prefix, so {0, 2,
        // 1} is drawn after {0, 2}. An equal key does not count as over.
        if (draw_key(g->game_object()) > own) return true;
    }
    return false;
}

}  // namespace

std::vector<Control> visible_controls(World& world) {
    std::vector<Control> out;
    const EventSystem& events = world.system<EventSystem>();
    const Screen& screen = world.system<Screen>();
    for (Selectable* s : world.find_objects_of_type<Selectable>()) {
        if (!s->is_interactable() || !on_live_canvas(s->game_object())) continue;
        const RectTransform* rect = s->rect_transform();
        if (!rect) continue;
        const Rect r = rect->screen_rect();
        const vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
        // The edges count as inside: on a screen 1280 wide a centre at 1280 passes and one at 1281
        // does not. A control partly off screen stays as long as its centre is on it.
        if (centre.x < 0 || centre.y < 0 || centre.x > float(screen.width()) || centre.y > float(screen.height())) continue;
        if (!drawn(events, s->game_object()) || drawn_over(events, s->game_object(), centre)) continue;
        // A control can be in plain view and still lose the tap to something the cover test lets
        // through, such as a faint picture. It is then listed with responds false, not dropped, so
        // the caller can tell the two apart.
        const Graphic* hit = events.raycast(centre);
        out.push_back({s->game_object().path(), centre, hit && EventSystem::handler_of(*hit) == s, s});
    }
    return out;
}

std::vector<std::string> shown_panels(World& world, bool with_controls) {
    std::vector<std::string> out;
    const std::vector<Selectable*> controls = world.find_objects_of_type<Selectable>();
    for (Canvas* canvas : world.find_objects_of_type<Canvas>()) {
        // Only root canvases are walked; a canvas nested in another is not a source of panels
        // itself.
        if (!canvas->is_active_and_enabled() || canvas->transform().parent()) continue;
        for (const Transform* child : canvas->transform().children()) {
            const GameObject& panel = child->game_object();
            if (!panel.active_in_hierarchy() || !panel.get_component<RectTransform>()) continue;
            // Active and enabled is enough here, so a panel whose buttons are all greyed out still
            // counts as holding controls.
            if (with_controls && std::none_of(controls.begin(), controls.end(), [&](const Selectable* c) {
                    return c->is_active_and_enabled() && c->transform().is_child_of(*child);
                }))
                continue;
            out.push_back(panel.path());
        }
    }
    return out;
}

std::vector<std::string> shown_sections(World& world) {
    std::vector<std::string> out;
    for (const Selectable* c : world.find_objects_of_type<Selectable>(true)) {
        // Up from the control to the child of a shown panel it lies in.
        const Transform* section = &c->transform();
        const Transform* panel = section->parent();
        // Climbs until panel is a direct child of the root. For /Canvas/store_panel/page/row/buy
        // the pair (section, panel) goes (buy, row), (row, page), (page, store_panel) and stops,
        // giving "store_panel/page".
        while (panel && panel->parent() && panel->parent()->parent()) {
            section = panel;
            panel = panel->parent();
        }
        // A control lying directly on the panel has no section of its own and is left out, as is
        // one directly under the root. Only the section is tested for being active, not the
        // control.
        if (!panel || !panel->parent() || section == &c->transform() || !section->game_object().active_in_hierarchy()) continue;
        const std::string name = panel->game_object().name() + "/" + section->game_object().name();
        // Several controls share a section, so a name is added the first time only.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

}  // namespace fh
