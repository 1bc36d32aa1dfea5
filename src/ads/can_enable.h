#pragma once
// A menu control that the date check hides: switched off while ads are not yet released,
// unless it is flagged to show regardless. It never switches the control back on.
#include "engine/core/component.h"

namespace fh {

class can_enable : public Component {
public:
    bool can_show_without_date = false;
    bool is_language_changer_button = false;

    static void bind(Binding<can_enable>& b);

    void start() { check(); }
    void on_enable() { check(); }

private:
    void check();
};

}  // namespace fh
