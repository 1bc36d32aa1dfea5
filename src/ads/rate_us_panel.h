#pragma once
// The rating panel of the menu and the level, and the menu's leave-the-game question.
#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class rate_us_panel : public Component {
public:
    static inline ProcessStatic<bool> is_rate_us{false};

    ObjectRef mainMenu;

    static void bind(Binding<rate_us_panel>& b);

    void on_enable() { is_rate_us = true; }

    void rate_us_pressed();
    void rate_us_ingame_pressed();
    void close_ingame_pressed();
    void close_main_menu_pressed();
    void yes();
    void No();
    void Hide_Banner() {}
};

}  // namespace fh
