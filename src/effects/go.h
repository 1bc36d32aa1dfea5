#pragma once
// A pulsing red glow on a creature's skin: the matcap strength swings between 1 and 3.
#include "engine/core/component.h"

namespace fh {

class go : public Component {
public:
    float val = 1;
    float val2 = 3;
    float value = 1;
    float t = 0;
    float speed = 0.5f;

    static void bind(Binding<go>& b);

    void update();
};

}  // namespace fh
