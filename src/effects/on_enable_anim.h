#pragma once
// Plays a clip each time the object is shown, then hides the object when the clip is over.
#include <string>

#include "engine/anim/legacy_animation.h"
#include "engine/core/component.h"

namespace fh {

class on_enable_anim : public Component {
public:
    Ref<LegacyAnimation> anim;
    std::string anim_name = "fired_anim_1";

    static void bind(Binding<on_enable_anim>& b);

    void awake();
    void on_enable();

private:
    Routine hide_after(float seconds);
};

}  // namespace fh
