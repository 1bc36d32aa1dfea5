#pragma once
// A value between a minimum and a maximum, set by dragging along the widget. A touch that
// begins on it selects it and moves the value to the finger; the value follows while the
// finger moves. Changes run the data bindings (with the value, for bindings that take a
// float and fix no argument of their own), then the code listeners.
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/selectable.h"

namespace fh {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
FH_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider : public Selectable {
public:
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Optional visuals kept in step with the value: the fill grows from the start edge, the
    // handle sits at the value.
    Ref<RectTransform> fill_rect;
    Ref<RectTransform> handle_rect;
    std::vector<EventBinding> on_value_changed;

    float value() const { return value_; }
    void set_value(float v);
    void set_value_without_notify(float v);
    // 0 at the minimum, 1 at the maximum.
    float normalized_value() const;
    void set_normalized_value(float t);

    void add_listener(std::function<void(float)> listener);
    void remove_all_listeners() { listeners_.clear(); }

    void awake();
    void on_pointer_down(const Touch& touch) override;
    void on_drag(const Touch& touch) override;

    static void bind(Binding<Slider>& b);

private:
    float constrain(float v) const;
    bool assign(float v);
    void update_visuals();
    void drag_to(vec2 screen_point);

    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace fh
