#pragma once
// Footsteps: a walking clip calls `playStepSound` as each foot lands.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class AudioSource;

class FOOTSETP : public Component {
public:
    Ref<AudioSource> _mySource;
    std::vector<std::string> StepClip;

    static void bind(Binding<FOOTSETP>& b);

    void playStepSound();
};

}  // namespace fh
