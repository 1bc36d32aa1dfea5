/*
 * Turns events fed at any moment into a picture of touches, keys and mouse that stays the same for
 * a whole frame. The feeding calls append to pending_; on_input clears last frame's edges, applies
 * the queue in order, and carries over events that would hide a press or a release. Fixed steps do
 * not match frames one to one, so unread_ gathers each finger's movement until a step takes it.
 * on_fixed_step_begin builds the step's own touch list from that, and on_fixed_step ends its use.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fh {

Input::Input(World& world) : WorldSystem(world) {}

// ---- reading ----------------------------------------------------------------------------------

const Touch& Input::touch(int index) const {
    // An index out of range is logged and answered with a default touch, so the returned reference
    // is valid in either case.
    static const Touch none{};
    if (index < 0 || index >= touch_count()) {
        log_line("touch index " + std::to_string(index) + " out of range (" + std::to_string(touch_count()) +
                 " touches)");
        return none;
    }
    return view()[static_cast<std::size_t>(index)];
}

const Touch* Input::find_touch(int finger_id) const {
    for (const Touch& t : view())
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

// Searches the frame's own touches_, unlike find_touch, which goes through view().
Touch* Input::find(int finger_id) {
    for (Touch& t : touches_)
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

// Null means that no event for the key has been applied yet; the readers below take that as not
// held, not down and not up.
const Input::KeyState* Input::key_state(Name key) const {
    for (const KeyState& k : keys_)
        if (k.key == key) return &k;
    return nullptr;
}

bool Input::get_key(Name key) const {
    const KeyState* k = key_state(key);
    return k && k->held;
}
bool Input::get_key_down(Name key) const {
    const KeyState* k = key_state(key);
    return k && k->down;
}
bool Input::get_key_up(Name key) const {
    const KeyState* k = key_state(key);
    return k && k->up;
}

// With several keys down in one frame, the winner is the one that entered keys_ first, which need
// not be the one pressed first in this frame.
Name Input::first_key_down() const {
    for (const KeyState& k : keys_)
        if (k.down) return k.key;
    return {};
}

// The range test comes before the array access, so an unknown button reads as not pressed.
bool Input::get_mouse_button(int b) const { return b >= 0 && b < mouse_buttons && mouse_held_[b]; }
bool Input::get_mouse_button_down(int b) const { return b >= 0 && b < mouse_buttons && mouse_down_[b]; }
bool Input::get_mouse_button_up(int b) const { return b >= 0 && b < mouse_buttons && mouse_up_[b]; }

// ---- feeding ----------------------------------------------------------------------------------

void Input::touch_down(int id, vec2 p) { pending_.push_back({EventKind::TouchDown, id, p, {}}); }
void Input::touch_move(int id, vec2 p) { pending_.push_back({EventKind::TouchMove, id, p, {}}); }
void Input::touch_up(int id, vec2 p) { pending_.push_back({EventKind::TouchUp, id, p, {}}); }
// A cancel carries no position; apply_touch leaves the touch where it last was.
void Input::touch_cancel(int id) { pending_.push_back({EventKind::TouchCancel, id, {}, {}}); }
void Input::key_down(Name key) { pending_.push_back({EventKind::KeyDown, 0, {}, key}); }
void Input::key_up(Name key) { pending_.push_back({EventKind::KeyUp, 0, {}, key}); }
void Input::release_keys() {
    // Gathered first because key_up appends to pending_, which the second loop walks. Presses
    // still in the queue are included, or they would be applied later and stay held. A key listed
    // twice does no harm, as apply_key ignores a release of a key that is not held.
    std::vector<Name> down;
    for (const KeyState& k : keys_)
        if (k.held) down.push_back(k.key);
    for (const Event& e : pending_)
        if (e.kind == EventKind::KeyDown) down.push_back(e.key);
    for (Name key : down) key_up(key);
}
void Input::mouse_move(vec2 p) { pending_.push_back({EventKind::MouseMove, 0, p, {}}); }
// The button number travels in the event's id field, and the press takes place at the mouse
// position known when it is applied.
void Input::mouse_down(int button) { pending_.push_back({EventKind::MouseDown, button, {}, {}}); }
void Input::mouse_up(int button) { pending_.push_back({EventKind::MouseUp, button, {}, {}}); }

// ---- the frame --------------------------------------------------------------------------------

namespace {

bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

void Input::on_input() {
    const double now = world().time().real;
    mouse_motion_ = motion_pending_;
    motion_pending_ = vec2(0);

    // An ended touch was reported for one frame; now it goes.
    for (std::size_t i = touches_.size(); i-- > 0;)
        if (finished(touches_[i].phase)) {
            // Walking from the back keeps the indexes still to be visited valid. touch_changed_
            // runs parallel to touches_, so both must lose the same entry.
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touch_changed_.erase(touch_changed_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta_position = vec2(0);
    }
    // Only the edges are cleared; held lasts until a release is applied.
    for (KeyState& k : keys_) k.down = k.up = false;
    std::fill(std::begin(mouse_down_), std::end(mouse_down_), false);
    std::fill(std::begin(mouse_up_), std::end(mouse_up_), false);

    // A press and its release fed between the same two frames would otherwise never be seen
    // pressed: the release, and whatever follows for that finger or key, waits a frame.
    applying_.swap(pending_);
    carried_fingers_.clear();
    carried_keys_.clear();
    bool carried_buttons[mouse_buttons] = {};
    auto carry = [this](const Event& e) { pending_.push_back(e); };

    for (const Event& e : applying_) {
        switch (e.kind) {
            case EventKind::TouchDown:
            case EventKind::TouchMove:
            case EventKind::TouchUp:
            case EventKind::TouchCancel:
                if (!apply_touch(e, now)) carry(e);
                break;
            case EventKind::KeyDown:
            case EventKind::KeyUp: {
                const bool down = e.kind == EventKind::KeyDown;
                const KeyState* k = key_state(e.key);
                const bool carried = std::find(carried_keys_.begin(), carried_keys_.end(), e.key) != carried_keys_.end();
                // A press waits if the key went up in this frame, and a release if it went down.
                // For down, up, down fed together, the first is applied now, the release in the
                // next frame and the second press in the one after. Once one event of a key waits,
                // its later ones must wait too.
                if (carried || (k && (down ? k->up : k->down))) {
                    if (!carried) carried_keys_.push_back(e.key);
                    carry(e);
                } else {
                    apply_key(e.key, down);
                }
                break;
            }
            case EventKind::MouseMove:
                mouse_position_ = e.position;
                // With the left button held, movement also drives the finger that stands for the
                // mouse.
                if (mouse_as_touch_ && mouse_held_[0]) apply_touch({EventKind::TouchMove, mouse_finger, e.position, {}}, now);
                break;
            case EventKind::MouseDown:
            case EventKind::MouseUp: {
                const int b = e.id;
                // Events for unknown buttons are dropped here, before b is used as an index.
                if (b < 0 || b >= mouse_buttons) break;
                const bool down = e.kind == EventKind::MouseDown;
                // The same waiting rule as for keys, tracked for each button.
                if (carried_buttons[b] || (down ? mouse_up_[b] : mouse_down_[b])) {
                    carried_buttons[b] = true;
                    carry(e);
                    break;
                }
                // A repeated press or release changes nothing and sets no edge.
                if (down == mouse_held_[b]) break;
                mouse_held_[b] = down;
                (down ? mouse_down_ : mouse_up_)[b] = true;
                if (b == 0 && mouse_as_touch_)
                    apply_touch({down ? EventKind::TouchDown : EventKind::TouchUp, mouse_finger, mouse_position_, {}}, now);
                break;
            }
        }
    }
    applying_.clear();
    // Runs after all events, when each touch's delta_position holds the whole movement of the
    // frame.
    keep_unread_movement();
    // The next fixed step is the first of this frame and may still show Began.
    stepped_this_frame_ = false;
}

// ---- the fixed-step view ----------------------------------------------------------------------

void Input::keep_unread_movement() {
    for (Unread& u : unread_) u.down = false;
    for (const Touch& t : touches_) {
        auto it = std::find_if(unread_.begin(), unread_.end(), [&](const Unread& u) { return u.finger_id == t.finger_id; });
        if (it == unread_.end()) {
            unread_.push_back({t.finger_id, vec2(0), true});
            // push_back may reallocate, so the iterator has to be taken again.
            it = unread_.end() - 1;
        }
        it->delta += t.delta_position;
        it->down = !finished(t.phase);
    }
}

vec2 Input::take_unread(int finger_id) {
    // Reading empties the sum, so a second step in the same frame does not move by the same
    // distance again.
    for (Unread& u : unread_)
        if (u.finger_id == finger_id) return std::exchange(u.delta, vec2(0));
    return vec2(0);
}

void Input::on_fixed_step_begin() {
    fixed_touches_.clear();
    for (const Touch& t : touches_) {
        // A copy is altered, so readers of the frame still see the real phase and movement. A
        // finger that moved and lifted in one frame is Moved in the first step and Ended in a
        // second step of that frame.
        Touch seen = t;
        seen.delta_position = take_unread(t.finger_id);
        const bool moved = seen.delta_position != vec2(0);
        // Movement the step has not seen wins over a lift in the same frame: the lift is for
        // the frame's readers, the movement must not be lost.
        if (moved && seen.phase != TouchPhase::Began)
            seen.phase = TouchPhase::Moved;
        else if (!moved && seen.phase == TouchPhase::Moved)
            seen.phase = TouchPhase::Stationary;
        else if (seen.phase == TouchPhase::Began && stepped_this_frame_)
            seen.phase = TouchPhase::Stationary;  // a later step of the frame: seen already
        fixed_touches_.push_back(seen);
    }
    // Fingers lifted in frames no step saw: their last movement, once.
    for (Unread& u : unread_)
        if (u.delta != vec2(0) && !find(u.finger_id)) {
            // This touch has just an id, a phase and a movement; its other fields keep the
            // defaults of Touch.
            Touch late;
            late.finger_id = u.finger_id;
            late.phase = TouchPhase::Moved;
            late.delta_position = std::exchange(u.delta, vec2(0));
            fixed_touches_.push_back(late);
        }
    // Done after the loop above, so the movement of a lifted finger has been handed out before its
    // entry goes.
    std::erase_if(unread_, [this](const Unread& u) { return !u.down && !find(u.finger_id); });
    // Set from here until on_fixed_step, the stretch in which the world runs the fixed_update
    // hooks.
    in_fixed_step_ = true;
}

void Input::on_fixed_step(float) {
    in_fixed_step_ = false;
    stepped_this_frame_ = true;
}

// Returns false when the event must wait for the next frame. True means it was used up, even if it
// had no effect, such as a move for an unknown finger.
bool Input::apply_touch(const Event& e, double now) {
    const int id = e.id;
    if (std::find(carried_fingers_.begin(), carried_fingers_.end(), id) != carried_fingers_.end()) return false;
    Touch* t = find(id);
    // A new press has to wait while the finger's last touch is still shown as finished, and a lift
    // or cancel while the touch is still Began. Moves do not wait by themselves, only behind an
    // event already carried for that finger.
    const bool too_soon = t && (e.kind == EventKind::TouchDown ? finished(t->phase)
                                : e.kind == EventKind::TouchMove ? false
                                                                 : t->phase == TouchPhase::Began);
    if (too_soon) {
        carried_fingers_.push_back(id);
        return false;
    }
    auto stamp = [&](Touch& touch) {
        // The index comes from the address, so the touch must be an element of touches_. Changes
        // at 2.00 and 2.05 give a delta_time of 0.05.
        const std::size_t i = static_cast<std::size_t>(&touch - touches_.data());
        touch.delta_time = static_cast<float>(now - touch_changed_[i]);
        touch_changed_[i] = now;
    };
    auto move_to = [&](Touch& touch, vec2 p) {
        if (p == touch.position) return false;
        // Several moves in a frame add up: from 10 to 14 and back to 11 gives +1. A touch that
        // began in this frame takes the new position but keeps a zero delta.
        if (touch.phase != TouchPhase::Began) touch.delta_position += p - touch.position;
        touch.position = p;
        return true;
    };

    switch (e.kind) {
        case EventKind::TouchDown:
            if (t) {  // a second down for a finger already down: read it as a move
                if (move_to(*t, e.position) && t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                stamp(*t);
                break;
            }
            touches_.push_back({id, TouchPhase::Began, e.position, vec2(0), e.position, 0});
            // Both lists grow together, because stamp uses one index for the two.
            touch_changed_.push_back(now);
            break;
        case EventKind::TouchMove:
            if (!t || finished(t->phase)) break;
            if (move_to(*t, e.position)) {
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                stamp(*t);
            }
            break;
        case EventKind::TouchUp:
        case EventKind::TouchCancel:
            if (!t || finished(t->phase)) break;
            // A lift may bring a last movement, which goes into the delta before the phase becomes
            // Ended.
            if (e.kind == EventKind::TouchUp) move_to(*t, e.position);
            t->phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            stamp(*t);
            break;
        default:
            break;
    }
    return true;
}

void Input::apply_key(Name key, bool down) {
    // The const lookup is shared with the readers; the cast is valid because keys_ is not const in
    // this method.
    KeyState* k = const_cast<KeyState*>(key_state(key));
    if (!k) {
        keys_.push_back({key});
        k = &keys_.back();
    }
    // A repeated press of a held key stops here, so down is set once per press.
    if (k->held == down) return;
    k->held = down;
    (down ? k->down : k->up) = true;
}

}  // namespace fh
