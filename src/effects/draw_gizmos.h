#pragma once
// A marker that scene editors draw as a sphere; the game draws nothing, and the component is
// kept so that scene data carrying it loads.
#include "engine/core/component.h"

namespace fh {

class draw_gizmos : public Component {
public:
    Color color{1, 1, 1, 1};
    float size = 0.4f;

    static void bind(Binding<draw_gizmos>& b);
};

}  // namespace fh
