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

    // Held down by a finger, or by a key standing in for one, this frame (and still
    // interactable).
    bool pressed() const;
    // A key holds the button down as a finger would; letting go does not click.
    void hold_by_key(bool held) { key_held_ = held; }

    void add_listener(std::function<void()> listener);
    void remove_all_listeners() { listeners_.clear(); }
    // What a finger lifted over the button does; also callable by name.
    void click();

    void on_pointer_up(const Touch& touch, bool over) override;

    static void bind(Binding<Button>& b);

private:
    std::vector<std::function<void()>> listeners_;
    bool key_held_ = false;
};

}  // namespace fh
