#pragma once
// The fire button: fires every frame it is held down; the gun's own guards limit the rate.
#include "engine/core/component.h"

namespace fh {

class FPSInputController;

class continous_clicked : public Component {
public:
    Ref<FPSInputController> input_controller_script;

    static void bind(Binding<continous_clicked>& b);

    void start();
    void update();
};

}  // namespace fh
