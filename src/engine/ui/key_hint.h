#pragma once
// A label on a HUD control naming the input that works it at a desk, as the player bound it:
// the first key, else the first mouse button, else the first controller button ("SPACE",
// "Z", "LEFT SHIFT"). It follows a rebinding and a change of language on the next frame.
#include <string>

#include "engine/core/component.h"

namespace fh {

class Text;

class KeyHint : public Component {
public:
    std::string action;  // the action's name in the bindings ("fire", "scope")

    static void bind(Binding<KeyHint>& b);

    void awake();
    void update();

    // The text the hint shows for its action now.
    std::string hint() const;

private:
    Ref<Text> label_;
};

}  // namespace fh
