#pragma once
// The main menu's lion: an animation event makes it roar.
#include <string>

#include "engine/core/component.h"

namespace fh {

class MainMenuLion : public Component {
public:
    std::string RoarSound;

    static void bind(Binding<MainMenuLion>& b);

    void PlayRoarSound();
};

}  // namespace fh
