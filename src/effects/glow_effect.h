#pragma once
// Keeps a glow sprite facing the main camera.
#include "engine/core/component.h"

namespace fh {

class GlowEffect : public Component {
public:
    ObjectRef target;  // the main camera's object

    static void bind(Binding<GlowEffect>& b);

    void start();
    void update();
};

}  // namespace fh
