#pragma once
// The reward panel: shown when a reward has been given. It covers the menu panel that was up
// and brings it back on OK.
#include "engine/core/component.h"

namespace fh {

class reward_coins : public Component {
public:
    ObjectRef main_menu_panel;
    ObjectRef setting_menu_panel;
    ObjectRef level_selection_panel;
    ObjectRef character_Selection;
    ObjectRef prev_panel;
    ObjectRef ads_obj;

    static void bind(Binding<reward_coins>& b);

    void on_enable();
    void start();

    void set_prev_panel(GameObject* setter_obj);
    void ok_pressed();

private:
    void cover(const ObjectRef& panel);
};

}  // namespace fh
