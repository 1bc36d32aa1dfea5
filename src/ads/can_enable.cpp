/*
 * Switches its own object off, at start and at each enabling, when read_date::dev_release is false
 * and neither of the object's two flags exempts it.
 */
#include "ads/can_enable.h"

#include "ads/read_date.h"
#include "engine/core/game_object.h"

namespace fh {

void can_enable::bind(Binding<can_enable>& b) {
    b.field("can_show_without_date", &can_enable::can_show_without_date)
        .field("is_language_changer_button", &can_enable::is_language_changer_button);
}

void can_enable::check() {
    if (!can_show_without_date && !read_date::dev_release && !is_language_changer_button) game_object().set_active(false);
}

FH_REGISTER_COMPONENT(can_enable);

}  // namespace fh
