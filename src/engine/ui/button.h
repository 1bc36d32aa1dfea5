#pragma once
// A push button. A touch that begins on it holds it pressed while the finger stays down;
// lifting the finger over it clicks: the data bindings run, then the code listeners.
#include <functional>
#include <vector>

#include "engine/ui/event_binding.h"
#include "engine/ui/selectable.h"

namespace fh {

class Button : public Selectable {
public:
    std::vector<EventBinding> on_click;

    // Held down by a finger this frame (and still interactable).
    bool pressed() const;

    void add_listener(std::function<void()> listener);
    void remove_all_listeners() { listeners_.clear(); }
    // What a finger lifted over the button does; also callable by name.
    void click();

    void on_pointer_up(const Touch& touch, bool over) override;

    static void bind(Binding<Button>& b);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace fh
