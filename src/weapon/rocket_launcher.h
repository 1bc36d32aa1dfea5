#pragma once
// The player's rocket launcher in soldier levels. Its ammunition is the level's rocket budget
// (the level's vehicles plus the rockets saved from earlier levels); the HUD's rocket button
// fires one along the view, locked onto the vehicle nearest the crosshair if one is close to it. At the
// end of the level the rockets left are saved for the next one.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class InGameGUI;
class Text;

class rocket_launcher : public Component {
public:
    // ---- configuration ----
    TemplateRef rocket_prefab;
    vec3 launch_offset{0.4f, -0.1f, 1.0f};  // from the main camera, in its frame
    Ref<Text> rocket_count_text;
    ObjectRef rocket_button;  // shown in levels with waves and rockets
    float reload_time = 1.0f;
    float lock_cone = 4;  // degrees off the crosshair a vehicle is still locked on

    // ---- state ----
    Ref<InGameGUI> gui;
    double last_fired = -1000;
    bool saved = false;

    static void bind(Binding<rocket_launcher>& b);

    void start();
    void update();

    void fire_rocket();

private:
    bool can_fire_now() const;
    bool player_alive() const;
    ObjectRef vehicle_in_sights(vec3 eye, vec3 view) const;
    void show_count();
};

}  // namespace fh
