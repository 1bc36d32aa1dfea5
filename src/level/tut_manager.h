#pragma once
// The tutorial manager of the first levels: told when play starts, it remembers the main
// camera and looks for the enemies a hint could point at.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class tut_manager : public Component {
public:
    // ---- configuration ----
    std::string circle_tex;   // sprite of the hint circle
    vec4 circle_texR{0};      // its rectangle: x, y, width, height
    TemplateRef enemy_hint_obj;  // the hint marker that flies to an enemy

    // ---- state ----
    bool should_show_help = false;
    ObjectRef main_camera_obj;

    static void bind(Binding<tut_manager>& b);

    void custom_start();
    void send_hint_effect();
    void stop_help();
};

}  // namespace fh
