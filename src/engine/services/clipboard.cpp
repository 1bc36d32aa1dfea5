/*
 * Records and traces shared text before handing it to the system clipboard, so text() holds it
 * even when that refuses.
 */
#include "engine/services/clipboard.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fh {

bool Clipboard::copy(const std::string& text) {
    text_ = text;
    trace(world(), "share", {{"text", text}});
    // With no system clipboard set, keeping the text counts as success.
    if (!system_) return true;
    if (std::string why; !system_(text, why)) {
        log_line("the clipboard could not be set: " + why);
        return false;
    }
    return true;
}

}  // namespace fh
