#pragma once
// Where the player hears from; usually on the main camera. The newest enabled listener wins.
#include "engine/core/component.h"

namespace fh {

class AudioListener : public Component {
public:
    void on_enable();
    void on_disable();
};

}  // namespace fh
