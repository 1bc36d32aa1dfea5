/*
 * Looks up numbered styles so that a bad index from data still yields something drawable.
 */
#include "engine/ui/gui_skin.h"

#include <string>

#include "engine/core/log.h"

namespace fh {

const GuiStyle& GuiSkin::custom_style(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= custom_styles.size()) {
        log_line("gui skin has no custom style " + std::to_string(index) + " (it has " +
                 std::to_string(custom_styles.size()) + ")");
        return label;
    }
    // The reference points into the list, so changing the list can invalidate it.
    return custom_styles[static_cast<std::size_t>(index)];
}

}  // namespace fh
