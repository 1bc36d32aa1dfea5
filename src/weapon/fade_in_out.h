#pragma once
// The golden bullet's glow: on "fade_out" its tint rises from invisible to half opacity.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Renderer;

class fade_in_out : public Component {
public:
    std::string mat_to_fade;  // the glow material, by name
    Ref<Renderer> render_to_fade;
    bool is_fade_out = false;
    bool is_fade_in = true;
    float fade_out_value = 0;
    float fade_in_value = 0;
    Color start_color{1};
    Color end_color{1};
    float duration = 1;
    float lerper = 0;

    static void bind(Binding<fade_in_out>& b);

    void start();
    void update();

    void fade_out();
    void fade_in() {}
};

}  // namespace fh
