/*
 * Keeps the event system's list of live graphics current as graphics are enabled and disabled, and
 * binds the fields shared by drawn widgets.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace fh {

RectTransform* Graphic::rect_transform() const { return game_object().get_component<RectTransform>(); }

void Graphic::on_enable() { world().system<EventSystem>().add_graphic(*this); }

void Graphic::on_disable() {
    // Unlike enabling, this tolerates a world without an event system: there is then no list to
    // leave.
    if (EventSystem* events = world().find_system<EventSystem>()) events->remove_graphic(*this);
}

void Graphic::bind(Binding<Graphic>& b) {
    b.field("color", &Graphic::color);
    b.field("raycast_target", &Graphic::raycast_target);
}

}  // namespace fh
