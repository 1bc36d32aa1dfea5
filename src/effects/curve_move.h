#pragma once
// Slides a pop-up panel in from `quickSlideDistance` to where it rests, along a curve, each
// time it is shown; `next_obj` appear once the slide is 40 % done. The slide holds while the
// rate panel is up, so the panel behind it does not arrive unseen.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve.h"

namespace fh {

class curveMove : public Component {
public:
    ObjectRef rate_us_panel_;
    Curve curve;
    float speed = 1;
    vec3 targetToReach{0};
    float incrementStep = 0;
    bool QuickSlideOnEnable = true;
    vec3 quickSlideDistance{-200, 0, 0};
    bool first_time = true;
    std::vector<ObjectRef> next_obj;
    bool once = false;

    static void bind(Binding<curveMove>& b);

    void awake();
    void start();
    void on_enable();
    void update();

private:
    void begin_slide();
    bool held() const;
    void show_next(bool on);
};

}  // namespace fh
