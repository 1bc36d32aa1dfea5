#pragma once
// Starts the music on its object's audio source on the first frame; the source's data makes it
// loop. The clips are kept for the scene data; none is switched to.
#include <string>

#include "engine/core/component.h"

namespace fh {

class ingame_music : public Component {
public:
    std::string clip1, clip2, envClip;

    static void bind(Binding<ingame_music>& b);

    void start();
    void change_music(int) {}
};

}  // namespace fh
