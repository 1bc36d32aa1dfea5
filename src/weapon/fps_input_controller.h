#pragma once
// Carries the HUD's fire and zoom presses to the player's gun holder.
#include "engine/core/component.h"

namespace fh {

class GunHanddle;

class FPSInputController : public Component {
public:
    Ref<GunHanddle> gunHanddle;

    static void bind(Binding<FPSInputController>& b);

    void awake();
    void on_enable();

    void shoot_pressed();
    void zoom_pressed();
};

}  // namespace fh
