#pragma once
// Base of the drawn widgets (text, images). While live, a graphic is known to the event
// system, which hit-tests those marked as raycast targets.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class RectTransform;

class Graphic : public Component {
public:
    Color color{1};
    bool raycast_target = true;

    // The widget's placement; null when the object has none (it then takes no touches).
    RectTransform* rect_transform() const;

    // Derived classes that declare these must call them.
    void on_enable();
    void on_disable();

    static void bind(Binding<Graphic>& b);

protected:
    Graphic() = default;
};

}  // namespace fh
