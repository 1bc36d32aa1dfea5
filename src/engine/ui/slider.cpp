/*
 * Keeps a number between two bounds and lets a finger set it. A touch becomes a fraction of the
 * rectangle in drag_to, then a value in set_normalized_value, and set_value passes it to assign,
 * which constrains, stores and redraws. Only a real change goes on to the bindings and listeners.
 * Writing the bounds or the direction directly moves no visuals until the next assignment.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace fh {

namespace {

bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

float Slider::constrain(float v) const {
    // The bounds may come in either order, while std::clamp needs the lower one first.
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    // NaN would pass through the clamp, and since it never equals itself, assign would report a
    // change every time.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

bool Slider::assign(float v) {
    v = constrain(v);
    // Compared after constraining, so dragging on past an end does not notify again.
    const bool changed = v != value_;
    value_ = v;
    update_visuals();
    return changed;
}

void Slider::set_value_without_notify(float v) { assign(v); }

void Slider::set_value(float v) {
    if (!assign(v)) return;
    // A copy, so that a callback that sets the slider again does not alter what the remaining ones
    // receive.
    const float now = value_;
    invoke_all(on_value_changed, now);
    // Going by index with the size read afresh survives a listener that adds others and makes the
    // vector reallocate.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto listener = listeners_[i];  // it may clear the list while it runs
        listener(now);
    }
}

float Slider::normalized_value() const {
    if (max_value == min_value) return 0;
    // Swapped bounds work too: with minimum 10, maximum 0 and value 4 this is -6 / -10 = 0.6.
    return clamp01((value_ - min_value) / (max_value - min_value));
}

void Slider::set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * clamp01(t)); }

void Slider::add_listener(std::function<void(float)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::update_visuals() {
    const float t = normalized_value();
    const int axis = vertical(direction) ? 1 : 0;
    if (RectTransform* fill = fill_rect.get()) {
        // At 0.3 a reversed fill spans 0.7 to 1, a forward one 0 to 0.3. The other axis keeps its
        // anchors.
        fill->anchor_min[axis] = reversed(direction) ? 1 - t : 0;
        fill->anchor_max[axis] = reversed(direction) ? 1 : t;
    }
    if (RectTransform* handle = handle_rect.get()) {
        const float at = reversed(direction) ? 1 - t : t;
        handle->anchor_min[axis] = handle->anchor_max[axis] = at;
    }
}

void Slider::awake() {
    Selectable::awake();
    // A value from data outside the range is pulled into it without notifying anyone.
    value_ = constrain(value_);
    update_visuals();
}

void Slider::drag_to(vec2 p) {
    const RectTransform* rect = rect_transform();
    if (!rect) return;
    const Rect r = rect->screen_rect();
    const int axis = vertical(direction) ? 1 : 0;
    const float extent = r.size()[axis];
    if (extent <= 0) return;
    // In a rectangle starting at 100 and 200 wide, a touch at 150 gives 0.25, or 0.75 when
    // reversed. Beyond the ends it holds at 0 or 1.
    float t = clamp01((p[axis] - r.min()[axis]) / extent);
    if (reversed(direction)) t = 1 - t;
    set_normalized_value(t);
}

void Slider::on_pointer_down(const Touch& touch) { drag_to(touch.position); }
void Slider::on_drag(const Touch& touch) { drag_to(touch.position); }

void Slider::bind(Binding<Slider>& b) {
    b.base<Selectable>();
    b.field("min_value", &Slider::min_value);
    b.field("max_value", &Slider::max_value);
    b.field("value", &Slider::value_);
    b.field("whole_numbers", &Slider::whole_numbers);
    b.field("direction", &Slider::direction);
    b.field("fill_rect", &Slider::fill_rect);
    b.field("handle_rect", &Slider::handle_rect);
    b.field("on_value_changed", &Slider::on_value_changed).passes(ArgType::Float);
    b.op<&Slider::set_value>("set_value");
}

FH_REGISTER_COMPONENT(Slider);

}  // namespace fh
