#pragma once
// Fades a UI image's alpha from `initial_offset` to `final_offset` along a curve, each time
// the image is shown. Under slow motion the fade is pushed on by a fixed step a frame, so a
// fade behind a slowed-down attack still finishes in a few dozen frames; the capture effect
// waits on its progress.
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/ui/image.h"

namespace fh {

class curve_fadeout_image : public Component {
public:
    Curve curve;
    float speed = 1;
    float incrementStep = 0;  // progress; the fade is done at 1
    bool QuickSlideOnEnable = true;
    bool first_time = true;
    Color initial_color{1};
    Color target_color{1};
    Ref<Image> this_image;
    float initial_offset = 0.5f;
    float final_offset = 1.0f;
    bool should_disable = false;

    static void bind(Binding<curve_fadeout_image>& b);

    void start();
    void on_enable();
    void update();

    bool finished() const { return incrementStep >= 1; }

private:
    void set_up();
};

}  // namespace fh
