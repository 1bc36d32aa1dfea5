/*
 * Remembers and traces the text before trying the system clipboard, so text() returns the latest
 * copy even when SDL refuses it.
 */
#include "engine/services/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fh {

bool Clipboard::copy(const std::string& text) {
    text_ = text;
    trace(world(), "share", {{"text", text}});
    if (!system_) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_line("the clipboard could not be set: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace fh
