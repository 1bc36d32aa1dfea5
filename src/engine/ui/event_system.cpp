/*
 * Turns each frame's touches into calls on widgets. on_input matches a touch to its Pointer by
 * finger id, hit-tests the registered graphics with raycast, and climbs from the hit graphic
 * through handler_of to the Selectable that gets the press. That widget stays the pointer's
 * target, so later drags and the lift go to it wherever the finger has moved. The query methods
 * read the same pointers, so they answer as on_input last left them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace fh {

// Collected from the widget up to the root, then reversed so the most significant part comes
// first. Keys compare lexicographically: {0, 7, 1, 0} draws over its parent {0, 7, 1}, since a
// longer key beats its own prefix, but under {0, 7, 2}.
void ui_draw_key(const GameObject& object, std::vector<std::int64_t>& key) {
    key.clear();
    const Canvas* canvas = object.get_component_in_parent<Canvas>();
    for (const Transform* t = &object.transform(); t; t = t->parent())
        key.push_back(t->parent() ? static_cast<std::int64_t>(t->sibling_index())
                                  : static_cast<std::int64_t>(t->game_object().serial()));
    key.push_back(canvas ? canvas->sort_order : 0);
    std::reverse(key.begin(), key.end());
}

EventSystem::EventSystem(World& world) : WorldSystem(world), input_(world.system<Input>()) {}

void EventSystem::add_graphic(Graphic& g) {
    if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end()) graphics_.push_back(&g);
}

void EventSystem::remove_graphic(Graphic& g) { std::erase(graphics_, &g); }

Graphic* EventSystem::raycast(vec2 p) const {
    Graphic* best = nullptr;
    std::vector<std::int64_t>& best_key = best_key_;
    std::vector<std::int64_t>& key = key_;
    for (Graphic* g : graphics_) {
        if (!g->raycast_target || !g->is_active_and_enabled()) continue;
        const RectTransform* rect = g->rect_transform();
        if (!rect || !rect->contains_screen_point(p)) continue;
        if (const Canvas* canvas = g->game_object().get_component_in_parent<Canvas>(); canvas && !canvas->enabled())
            continue;
        ui_draw_key(g->game_object(), key);
        // The comparison is strict, so of two graphics on one object, whose keys are equal, the
        // one registered first wins. The swap reuses both buffers; the next ui_draw_key clears the
        // stale one.
        if (!best || best_key < key) {
            best = g;
            best_key.swap(key);
        }
    }
    return best;
}

Selectable* EventSystem::handler_of(const Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        // A selectable with interactable off is still returned, so it shields any selectable above
        // it; on_input then gives it no press.
        for (Component* c : t->game_object().components())
            if (auto* s = dynamic_cast<Selectable*>(c); s && s->is_active_and_enabled()) return s;
    }
    return nullptr;
}

EventSystem::Pointer& EventSystem::pointer(int finger_id) {
    for (Pointer& p : pointers_)
        if (p.finger_id == finger_id) return p;
    pointers_.emplace_back();
    pointers_.back().finger_id = finger_id;
    return pointers_.back();
}

const EventSystem::Pointer* EventSystem::find_pointer(int finger_id) const {
    for (const Pointer& p : pointers_)
        if (p.finger_id == finger_id) return &p;
    return nullptr;
}

bool EventSystem::is_pointer_over_ui(int finger_id) const {
    const Pointer* p = find_pointer(finger_id);
    return p && p->over_ui;
}

bool EventSystem::touch_began_over_ui(int finger_id) const {
    const Pointer* p = find_pointer(finger_id);
    return p && p->began_over_ui;
}

bool EventSystem::is_held(const Selectable& widget) const {
    for (const Pointer& p : pointers_)
        if (p.target.get() == &widget) return true;
    return false;
}

void EventSystem::on_input() {
    for (Pointer& p : pointers_) p.seen = false;
    // The widget calls below run game code; it cannot change this frame's touches.
    for (const Touch& touch : input_.touches()) {
        Pointer& p = pointer(touch.finger_id);
        p.seen = true;
        switch (touch.phase) {
            case TouchPhase::Began: {
                Graphic* hit = raycast(touch.position);
                p.over_ui = p.began_over_ui = hit != nullptr;
                p.target = {};
                Selectable* widget = hit ? handler_of(*hit) : nullptr;
                if (widget && widget->is_interactable()) {
                    // Set before the call, so game code run by on_pointer_down already sees
                    // is_held true and this object selected.
                    p.target = widget;
                    selected_ = ObjectRef(&widget->game_object());
                    widget->on_pointer_down(touch);
                } else {
                    selected_ = {};
                }
                break;
            }
            case TouchPhase::Moved:
                p.over_ui = raycast(touch.position) != nullptr;
                if (Selectable* widget = p.target.get(); widget && widget->is_interactable()) widget->on_drag(touch);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Graphic* hit = raycast(touch.position);
                p.over_ui = hit != nullptr;
                Selectable* widget = p.target.get();
                // Cleared before the call, so this pointer no longer counts for is_held inside
                // on_pointer_up. The lift is delivered even if the widget has stopped being
                // interactable.
                p.target = {};
                if (widget) {
                    const bool over = touch.phase == TouchPhase::Ended && hit && handler_of(*hit) == widget;
                    widget->on_pointer_up(touch, over);
                }
                break;
            }
        }
    }
    // A lifted finger was seen this frame, so its pointer outlives the lift and goes in the next
    // frame without that touch; until then touch_began_over_ui still answers for it.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

}  // namespace fh
