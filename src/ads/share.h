#pragma once
// Sharing the game. On the desktop the share text goes to the clipboard, and the optional
// notice says so on screen for a few seconds.
#include <string>

#include "engine/core/component.h"

namespace fh {

class Share : public Component {
public:
    std::string title, content;  // not used
    ObjectRef copied_notice;

    static void bind(Binding<Share>& b);

    void share_game();
    void on_destroy() { stop_all_routines(); }

    static constexpr const char* headline = "Fernhollow";
    static constexpr const char* subject = "Real awesome game";
    static std::string share_text();

private:
    Routine show_notice();
};

}  // namespace fh
