#pragma once
// The picture of a mute toggle: its muted or its playing look, by the stored flag it stands
// for ("Music" or "Audio" = "yes" when muted). Shown right whenever the toggle is shown, and
// swapped when the menu tells it the flag changed.
#include <string>

#include "engine/core/component.h"
#include "level/game_names.h"

namespace fh {

class mute_toggle : public Component {
public:
    std::string key = std::string(key::Music);
    ObjectRef muted_look;
    ObjectRef playing_look;

    static void bind(Binding<mute_toggle>& b);

    void on_enable() { refresh(); }
    void sprite_swap() { refresh(); }
    void sprite_swap2() { refresh(); }

private:
    void refresh();
};

}  // namespace fh
