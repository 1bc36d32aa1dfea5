#pragma once
// The desktop's clipboard, for sharing: the windowed game puts text on the system clipboard
// through SDL; headless runs keep it here (and trace `share`), so tests read what was shared.
#include <string>

#include "engine/core/world_system.h"

namespace fh {

class Clipboard : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // False, with a log line, when the system clipboard refused it.
    bool copy(const std::string& text);
    const std::string& text() const { return text_; }
    void use_system_clipboard(bool on) { system_ = on; }

private:
    bool system_ = false;
    std::string text_;
};

}  // namespace fh
