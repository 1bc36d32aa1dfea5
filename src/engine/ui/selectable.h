#pragma once
// Base of the widgets a finger can operate (buttons, sliders). The event system finds the
// selectable at or above the topmost graphic under a touch and hands it the pointer.
#include "engine/core/component.h"
#include "engine/input/touch.h"

namespace fh {

class RectTransform;

class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, enabled and on an active object.
    bool is_interactable() const { return interactable && is_active_and_enabled(); }
    RectTransform* rect_transform() const;

    // Makes sure touches are routed to widgets at all. Derived classes that declare awake
    // must call it.
    void awake();

    // From the event system: a touch began on this widget, moved while down, or lifted
    // (`over`: still over this widget).
    virtual void on_pointer_down(const Touch&) {}
    virtual void on_drag(const Touch&) {}
    virtual void on_pointer_up(const Touch&, bool /*over*/) {}

    static void bind(Binding<Selectable>& b);

protected:
    Selectable() = default;
};

}  // namespace fh
