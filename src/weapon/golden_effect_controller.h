#pragma once
// The golden bullet: on creation it slows the world and hides the scope; it then flies,
// accelerating, to the hit point while the world slows further, strikes the hit body, brings
// time back to normal and sends its follow camera back to the player.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

class golden_effect_controller : public Component {
public:
    // A golden bullet or its returning camera is active; creatures hold still while it is set.
    static inline ProcessStatic<bool> is_golden_bullet{false};

    // ---- configuration ----
    ObjectRef cam_object;  // the follow camera, animated by "cam_anim1"

    // ---- state ----
    float speed_of_bullet = 200;
    vec3 final_target{0};
    ObjectRef final_gb;  // the body to strike
    float bullet_damage_value = 10;
    bool start_movement = false;
    ObjectRef zoom_panel;

    static void bind(Binding<golden_effect_controller>& b);

    void awake();
    void start();
    void update();

    void set_final_target(vec3 point);
    void set_final_gb(GameObject* body);
    void start_moving();

private:
    void manipulate_final_effect();
    void send_camera_back();
};

}  // namespace fh
