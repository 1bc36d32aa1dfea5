#pragma once
// Turns the player from touch drags, after first turning it to the level's start direction,
// within the layout's yaw limits. Drag sensitivity follows the camera's field of view, so
// aiming through the scope is finer. At a desk the captured mouse turns it directly instead:
// a fixed number of degrees per count, scaled through the scope so that the world crosses the
// screen as fast as in the open view.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

class InGameGUI;

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };
FH_ENUM_NAMES(RotationAxes, "MouseXAndY", "MouseX", "MouseY");

class MouseLook : public Component {
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15, sensitivityY = 15;
    float minimumX = -360, maximumX = 360;
    float minimumY = -60, maximumY = 60;
    float rotationY = 0, rotationX = 0;
    float rotationXtemp = 0, rotationYtemp = 0;
    float noiseX = 0.1f, noiseY = 0.1f;
    float noisedeltaX = 0, noisedeltaY = 0;
    bool is_flag_ignore_limit = false;
    float start_x_rot_value = 0;
    float start_y_rot_value = 0;
    float x_max_limit = 0, x_min_limit = 0, y_min_limit = 0, y_max_limit = 0;
    Ref<InGameGUI> gui_script;
    ObjectRef slider_obj;
    bool CanCallItToCenetr = false;

    static inline ProcessStatic<float> sensitivity{1};

    static void bind(Binding<MouseLook>& b);

    void start();
    void fixed_update();
    // The captured mouse turns the view once a frame, straight from its counts.
    void update();

    // Degrees of turn per mouse count at a look sensitivity of 0.5 and the open view.
    static constexpr float degrees_per_count = 0.05f;

    // Gives the look back after something else has turned the player (a charging creature
    // draws the eye to itself): the look carries on from where the view now is.
    void carry_on_from_view();

private:
    void end_start_turn();
    bool look_paused() const;
    vec2 player_gain() const;
    float scope_scale() const;
    void start_turn(float step);
    void touch_look(float step);
    void smooth();
    void turn_towards(float pitch, float yaw, float fraction);
    void clamp_targets();
    float drift(float current, float strength, float wave);

    bool mouse_settling_ = false;  // a smoothed mouse turn has not yet arrived
};

}  // namespace fh
