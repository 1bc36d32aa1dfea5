#pragma once
// One scratch of the hurt-screen overlay: drawn in quickly by its fill, then grown sideways to
// a size drawn at random, so each scratch looks torn a little differently. Runs on game time,
// so it slows with slow motion.
#include "engine/core/component.h"

namespace fh {

class Image;

class scratch_effect : public Component {
public:
    float time_of_scrath = 0.25f;   // seconds to draw the scratch
    float time_of_scaling = 1.5f;   // seconds to grow it
    Ref<Image> child_image;         // the scratch, drawn by its fill
    float scrath_lerper = 0;
    float scaling_lerper = 0;
    vec3 initial_scale{1, 1, 1};
    vec3 final_scale{1, 1, 1};

    static constexpr float drawn_fill = 0.99f;

    static void bind(Binding<scratch_effect>& b);

    void start();
    void update();
};

}  // namespace fh
