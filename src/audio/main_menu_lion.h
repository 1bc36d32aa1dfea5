#pragma once
// The main menu's lion: an animation event makes it roar. It stands where the panel on show
// leaves room for it: at the spot of the first panel of `panels` that is shown.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class MainMenuLion : public Component {
public:
    std::string RoarSound;
    std::vector<ObjectRef> panels;  // with `spots`, entry by entry: where to stand while it shows
    std::vector<ObjectRef> spots;

    static void bind(Binding<MainMenuLion>& b);

    void update();

    void PlayRoarSound();
};

}  // namespace fh
