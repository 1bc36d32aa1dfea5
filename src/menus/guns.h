#pragma once
// One weapon card of the weapon screen: shows the weapon's locked look (price and buy button)
// or its unlocked look, from "weapons_unlocked_<n>", whenever the card is shown.
#include <string>

#include "engine/core/component.h"

namespace fh {

class guns : public Component {
public:
    int this_weapon_no = 1;
    ObjectRef locked_obj;
    ObjectRef unlocked_obj;
    std::string weapon_string;

    static void bind(Binding<guns>& b);

    void awake();
    void on_enable() { activate_lock_unlock(); }

    void set_player_prefs();
    void activate_lock_unlock();

};

}  // namespace fh
