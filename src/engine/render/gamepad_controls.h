#pragma once
// A game controller plays the whole game through the game's own on-screen controls, as the
// desk keys do. In play (the fire button can be pressed): either stick aims, by a touch of its
// own dragged at a speed that follows the deflection; the right trigger holds FIRE, the left
// trigger presses SCOPE, the left shoulder button holds the breath, Start pauses and resumes;
// every button works the action the player bound it to, through the desk controls. Elsewhere
// (menus, pause and result panels): the d-pad or left stick moves a highlight from button to
// button, A presses the highlighted button, B presses a back or close button when one is
// showing. A highlight that lands on a button off the screen (the level strip) drags its row,
// as a finger would, to bring it in.
#include <optional>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace fh {

class Button;
class DesktopControls;
class World;

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class GamepadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, LeftShoulder,
                           RightShoulder, Other };

class GamepadControls {
public:
    static constexpr int aim_finger = -104;
    static constexpr int reveal_finger = -106;
    static constexpr int reveal_moves = 4;  // frames the revealing drag takes
    static constexpr float dead_zone = 0.2f;
    static constexpr float aim_speed = 900;  // pixels a second at full deflection

    GamepadControls(World& world, DesktopControls& desk) : world_(world), desk_(desk) {}

    // The button's name in the desk bindings ("pad_a").
    static std::string_view pad_input(GamepadButton button);

    // -1..1 for sticks (y up), 0..1 for triggers.
    void axis(GamepadAxis axis, float value);
    void button(GamepadButton button, bool down);
    // Once a frame before the world's frame: moves the aiming touch.
    void update(float real_dt);
    // The controller went away: let go of everything it holds.
    void release();

    // The button the highlight is on, if any.
    Button* focused() const;

private:
    bool in_play() const;
    void aim(float real_dt);
    void stop_aiming();
    void trigger(bool fire, float value);
    void navigate(vec2 direction);
    void focus(Button* button);
    void press(Button& button);
    Button* back_button() const;
    vec2 free_spot() const;
    void reveal(const Button& button);
    void step_reveal();

    World& world_;
    DesktopControls& desk_;
    vec2 left_{0}, right_{0};
    float triggers_[2] = {0, 0};
    bool aiming_ = false;
    vec2 aim_at_{0};
    vec2 stick_held_{0};  // the direction a navigating stick last stepped in
    Ref<Button> focus_;
    Color focus_was_{1};

    struct Drag {
        vec2 from, by;
        int frame = 0;
    };
    std::optional<Drag> reveal_;
};

}  // namespace fh
