/*
 * Supplies what operable widgets share: the rectangle found on their own object, the bound flag,
 * and the event system requested at awake.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace fh {

RectTransform* Selectable::rect_transform() const { return game_object().get_component<RectTransform>(); }

void Selectable::awake() { world().system<EventSystem>(); }

void Selectable::bind(Binding<Selectable>& b) { b.field("interactable", &Selectable::interactable); }

}  // namespace fh
