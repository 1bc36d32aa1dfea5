/*
 * A finger lifted over the button, or a click by name, runs the bindings and then the listeners,
 * while a held key only changes what pressed() answers.
 */
#include "engine/ui/button.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace fh {

bool Button::pressed() const {
    const EventSystem* events = world().find_system<EventSystem>();
    return is_interactable() && (key_held_ || (events && events->is_held(*this)));
}

void Button::add_listener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

// The size is read again on each pass, so a listener added by another runs in the same click.
void Button::click() {
    invoke_all(on_click);
    // Each listener is copied before it runs: it may clear the list while running.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto listener = listeners_[i];
        listener();
    }
}

void Button::on_pointer_up(const Touch&, bool over) {
    // click() itself does not ask whether the button is interactable, so it is asked here.
    if (over && is_interactable()) click();
}

void Button::bind(Binding<Button>& b) {
    b.base<Selectable>();
    b.field("on_click", &Button::on_click);
    b.op<&Button::click>("click");
}

FH_REGISTER_COMPONENT(Button);

}  // namespace fh
