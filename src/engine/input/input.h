#pragma once
// Touches, keys and the mouse. Front ends feed events at any time between frames; they take
// effect together at the start of the next frame, so a frame sees one consistent picture.
//
// Readers in fixed steps see movement per step, not per frame: inside a fixed step each touch
// reports the movement made since the previous fixed step, whatever the frames in between.
// A frame without a step keeps its movement for the next step, and a frame with two steps
// hands it to the first only, so no drag is lost or counted twice at any frame rate or time
// scale. A finger lifted before a step could read its last movement reports it once, as moved.
#include <string_view>
#include <vector>

#include "engine/core/name.h"
#include "engine/core/world_system.h"
#include "engine/input/touch.h"

namespace fh {

class Input : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::input;
    // The finger id the mouse's primary button uses when it stands in for a touch.
    static constexpr int mouse_finger = -1;

    explicit Input(World& world);

    // ---- for the game ----
    int touch_count() const { return static_cast<int>(view().size()); }
    // Out of range: a logged line and a canceled touch.
    const Touch& touch(int index) const;
    const Touch* find_touch(int finger_id) const;
    const std::vector<Touch>& touches() const { return view(); }

    // Key names are lower case, as the front end spells them ("escape", "space", "a").
    bool get_key(Name key) const;
    bool get_key_down(Name key) const;
    bool get_key_up(Name key) const;
    // The first key that went down this frame, or the empty name.
    Name first_key_down() const;

    vec2 mouse_position() const { return mouse_position_; }
    bool get_mouse_button(int button) const;
    bool get_mouse_button_down(int button) const;
    bool get_mouse_button_up(int button) const;
    // The mouse's own motion this frame while the window holds the pointer, in the device's
    // counts, x right and y up; zero when the pointer is free.
    vec2 mouse_motion() const { return mouse_motion_; }

    // ---- for front ends ----
    void touch_down(int finger_id, vec2 position);
    void touch_move(int finger_id, vec2 position);
    void touch_up(int finger_id, vec2 position);
    void touch_cancel(int finger_id);
    void key_down(Name key);
    void key_up(Name key);
    // Every key held so far is let go (the window lost the focus: their releases never come).
    void release_keys();
    void mouse_move(vec2 position);
    void mouse_down(int button);
    void mouse_up(int button);
    void mouse_relative(vec2 counts) { motion_pending_ += counts; }
    // With this on (the default) the primary mouse button also drives a touch with id
    // `mouse_finger`, so desktop play presses buttons and aims like a finger does.
    void set_mouse_as_touch(bool on) { mouse_as_touch_ = on; }
    bool mouse_as_touch() const { return mouse_as_touch_; }

    void on_input() override;
    void on_fixed_step_begin() override;
    void on_fixed_step(float dt) override;

private:
    enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp };
    struct Event {
        EventKind kind;
        int id = 0;  // finger or mouse button
        vec2 position{0};
        Name key;
    };
    struct KeyState {
        Name key;
        bool held = false, down = false, up = false;
    };
    static constexpr int mouse_buttons = 3;

    Touch* find(int finger_id);
    const std::vector<Touch>& view() const { return in_fixed_step_ ? fixed_touches_ : touches_; }
    void keep_unread_movement();
    vec2 take_unread(int finger_id);
    // False when the event has to wait for the next frame.
    bool apply_touch(const Event& e, double now);
    void apply_key(Name key, bool down);
    const KeyState* key_state(Name key) const;

    std::vector<Event> pending_;
    std::vector<Event> applying_;  // reused each frame
    std::vector<int> carried_fingers_;
    std::vector<Name> carried_keys_;
    std::vector<Touch> touches_;
    std::vector<double> touch_changed_;  // real clock of each touch's last change
    std::vector<KeyState> keys_;
    // Movement not yet handed to a fixed step, by finger; and the touches as a step sees them.
    struct Unread {
        int finger_id;
        vec2 delta;
        bool down;
    };
    std::vector<Unread> unread_;
    std::vector<Touch> fixed_touches_;
    bool in_fixed_step_ = false;
    bool stepped_this_frame_ = false;
    vec2 mouse_position_{0};
    vec2 mouse_motion_{0}, motion_pending_{0};
    bool mouse_held_[mouse_buttons] = {};
    bool mouse_down_[mouse_buttons] = {};
    bool mouse_up_[mouse_buttons] = {};
    bool mouse_as_touch_ = true;
};

}  // namespace fh
