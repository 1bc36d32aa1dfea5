#pragma once
// The desktop's clipboard, for sharing: the windowed game hands in the system clipboard (SDL's);
// headless runs keep the text here (and trace `share`), so tests read what was shared.
#include <functional>
#include <string>

#include "engine/core/world_system.h"

namespace fh {

class Clipboard : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // False, with a log line, when the system clipboard refused it.
    bool copy(const std::string& text);
    const std::string& text() const { return text_; }
    // Puts text on the system's clipboard; false with the reason in the string when it could not.
    using SystemClipboard = std::function<bool(const std::string& text, std::string& why)>;
    void use_system_clipboard(SystemClipboard system) { system_ = std::move(system); }

private:
    SystemClipboard system_;
    std::string text_;
};

}  // namespace fh
