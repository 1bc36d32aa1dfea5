/*
 * Drives one state machine over a shared, read-only controller. The controller holds the states,
 * transitions and parameter declarations, while this object keeps the current state index, the
 * normalised time and one value slot per parameter. State changes go through enter(), which
 * rewinds the time marks and counts the entry. The setters only store values; transitions are
 * tried in advance(), which then moves the time and fires events, so a parameter set during the
 * frame takes effect at the next advance.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

namespace fh {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

void Animator::bind(Binding<Animator>& b) {
    b.field("controller", &Animator::controller);
    b.field("speed", &Animator::speed);
    b.field("update_mode", &Animator::update_mode);
    b.op<&Animator::set_trigger>("set_trigger");
    b.op<&Animator::reset_trigger>("reset_trigger");
    // play is overloaded, so the cast picks the form that takes only a name.
    b.op<static_cast<void (Animator::*)(std::string_view)>(&Animator::play)>("play");
}

FH_REGISTER_COMPONENT(Animator);

void Animator::validate(DataCheck& check) const {
    if (controller.empty()) return;
    std::shared_ptr<const AnimatorController> c;
    try {
        // Loaded directly and not through AnimationSystem, so this check neither uses nor fills
        // the system's cache.
        c = AnimatorController::load(check.world().system<Assets>(), controller);
    } catch (const std::exception& e) {
        check.fail(std::string("controller does not load: ") + e.what());
    }
    for (const AnimatorController::State& s : c->states())
        for (const AnimationEvent& e : s.events) check_animation_event(e, check, "state " + s.name + ": ");
}

void Animator::awake() {
    if (!controller.empty()) set_controller(controller);
}

void Animator::on_enable() {
    world().system<AnimationSystem>().add(*this);
    registered_ = true;
}

void Animator::on_disable() {
    // Guards against a disable without a matching enable, and against a second removal.
    if (!registered_) return;
    world().system<AnimationSystem>().remove(*this);
    registered_ = false;
}

void Animator::set_controller(std::string_view file) {
    // Loaded before anything is changed: if the file throws, the old controller, its name and the
    // current state stay as they were.
    auto loaded = world().system<AnimationSystem>().controller(file);
    controller = std::string(file);
    set_controller(std::move(loaded));
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> c) {
    // The public controller string is left alone here, so a controller handed over directly does
    // not change the file name shown there.
    controller_ = std::move(c);
    reset();
}

// Clears the log memory too, so a name reported under the old controller can be reported again.
// Without a controller it leaves state_ at -1 and no slots, which the queries below treat as no
// current state.
void Animator::reset() {
    reported_.clear();
    state_ = -1;
    values_.clear();
    if (!controller_) return;
    // Slots are pushed in the order of the parameters, so an index from find_parameter is also an
    // index into values_.
    for (const AnimatorController::Parameter& p : controller_->parameters())
        values_.push_back({p.default_float, p.default_int});
    enter(controller_->default_state(), 0, 0);
}

// ---- parameters -------------------------------------------------------------------------------

static std::string_view type_word(ParameterType t) {
    switch (t) {
        case ParameterType::Trigger: return "a trigger";
        case ParameterType::Bool: return "a bool";
        case ParameterType::Float: return "a float";
        case ParameterType::Int: return "an int";
    }
    return "?";
}

// Keyed by the name alone, whatever the problem: once "run" has been logged as an unknown
// parameter, an unknown state called "run" stays silent until reset().
void Animator::report_once(std::string_view name, const std::string& problem) {
    const Name id(name);
    if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) return;
    reported_.push_back(id);
    log_line("Animator on " + game_object().path() + ": " + problem);
}

// Turns a name into a slot index, or -1 after reporting why not. The type has to match exactly, so
// set_bool on a trigger is refused even though both live in the integer half of a slot.
int Animator::parameter(std::string_view name, ParameterType type) {
    if (!controller_) {
        report_once(name, "no controller, so no parameter '" + std::string(name) + "'");
        return -1;
    }
    const int i = controller_->find_parameter(Name(name));
    if (i < 0) {
        report_once(name, "no parameter '" + std::string(name) + "' in " + controller_->file());
        return -1;
    }
    const ParameterType actual = controller_->parameters()[static_cast<std::size_t>(i)].type;
    if (actual != type) {
        report_once(name, "parameter '" + std::string(name) + "' in " + controller_->file() + " is " +
                              std::string(type_word(actual)) + ", not " + std::string(type_word(type)));
        return -1;
    }
    return i;
}

// The trigger stays set over any number of frames until a transition that tests it is taken,
// reset_trigger clears it or the animator is reset.
void Animator::set_trigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].i = 1;
}
void Animator::reset_trigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].i = 0;
}
void Animator::set_bool(std::string_view name, bool value) {
    if (int i = parameter(name, ParameterType::Bool); i >= 0) values_[static_cast<std::size_t>(i)].i = value ? 1 : 0;
}
bool Animator::get_bool(std::string_view name) {
    const int i = parameter(name, ParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].i != 0;
}
void Animator::set_float(std::string_view name, float value) {
    if (int i = parameter(name, ParameterType::Float); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
// A missing parameter or one of another type reads as 0, as it does in get_integer; get_bool gives
// false.
float Animator::get_float(std::string_view name) {
    const int i = parameter(name, ParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.f;
}
void Animator::set_integer(std::string_view name, int value) {
    if (int i = parameter(name, ParameterType::Int); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::get_integer(std::string_view name) {
    const int i = parameter(name, ParameterType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::has_parameter(std::string_view name) const {
    return controller_ && controller_->find_parameter(Name(name)) >= 0;
}

// ---- states -------------------------------------------------------------------------------------

int Animator::state_index(std::string_view name) {
    const int i = controller_ ? controller_->find_state(Name(name)) : -1;
    if (i < 0)
        report_once(name, "no state '" + std::string(name) + "'" +
                              (controller_ ? " in " + controller_->file() : std::string(" (no controller)")));
    return i;
}

void Animator::play(std::string_view state) { play(state, 0); }

void Animator::play(std::string_view state, float normalized_time) {
    if (int i = state_index(state); i >= 0) enter(i, normalized_time, 0);
}

void Animator::cross_fade(std::string_view state, float duration) {
    // A negative duration becomes 0, which in_transition() reports as no fade.
    if (int i = state_index(state); i >= 0) enter(i, 0, std::max(duration, 0.f));
}

bool Animator::has_state(std::string_view state) const {
    return controller_ && controller_->find_state(Name(state)) >= 0;
}

const std::string& Animator::current_state() const {
    // Returned by reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : none;
}

bool Animator::is_name(std::string_view state) const {
    return state_ >= 0 && controller_->states()[static_cast<std::size_t>(state_)].id == Name(state);
}

bool Animator::is_tag(std::string_view tag) const {
    return state_ >= 0 && controller_->states()[static_cast<std::size_t>(state_)].tag == Name(tag);
}

float Animator::current_length() const {
    return state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].length : 0.f;
}

// Entering the current state again is a full restart. The entry count still goes up, and that is
// how advance() notices a restart that leaves the state index unchanged. With pass_begun_ set,
// events at exactly the starting time fire on the next advance. A first state has nothing to fade
// from, so its fade is dropped.
void Animator::enter(int state, float normalized_time, float fade) {
    const bool had_state = state_ >= 0;
    state_ = state;
    normalized_ = last_from_ = normalized_time;
    pass_begun_ = true;
    ++entries_;
    fade_duration_ = had_state ? fade : 0;
    fade_elapsed_ = 0;
}

// ---- the step -----------------------------------------------------------------------------------

bool Animator::exit_time_passed(float exit_time) const {
    const AnimatorController::State& s = controller_->states()[static_cast<std::size_t>(state_)];
    // In a state that plays once the exit stays open after its point is reached. An exit time of 1
    // or more counts from entry even in a looping state: 2 means two full lengths.
    if (!s.loop || exit_time >= 1) return normalized_ >= exit_time;
    // A looping state may leave at the exit point of any cycle, as the last advance passed it.
    if (normalized_ - last_from_ >= 1) return true;
    const double first = std::floor(last_from_);
    // A shorter step touches at most two cycles. Going from 2.7 to 3.1 with an exit time of 0.05,
    // the first candidate 2.05 lies before the step, and the second, 3.05, falls inside it.
    for (double cycle = first; cycle <= first + 1; ++cycle) {
        const double t = cycle + exit_time;
        if ((t > last_from_ || (pass_begun_ && t >= last_from_)) && t <= normalized_) return true;
    }
    return false;
}

// True when the exit time, if there is one, has passed and all conditions hold together. It
// changes nothing, so a failed test leaves triggers set for other transitions.
bool Animator::holds(int index) const {
    const AnimatorController::Transition& t = controller_->transitions()[static_cast<std::size_t>(index)];
    if (t.has_exit_time && !exit_time_passed(t.exit_time)) return false;
    for (const AnimatorController::Condition& c : t.conditions) {
        const Slot& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool is_float = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParameterType::Float;
        // Greater and Less work on both number types through this float; the other modes read the
        // integer half, where triggers and bools are 0 or 1.
        const float number = is_float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.i != 0; break;
            case ConditionMode::IfNot: ok = v.i == 0; break;
            case ConditionMode::Greater: ok = number > c.threshold; break;
            case ConditionMode::Less: ok = number < c.threshold; break;
            case ConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
            case ConditionMode::NotEquals: ok = v.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::try_transitions() {
    const auto& transitions = controller_->transitions();
    auto take = [&](int index) {
        const AnimatorController::Transition& t = transitions[static_cast<std::size_t>(index)];
        // Only the triggers named by the taken transition are cleared. This comes before enter(),
        // so the same trigger cannot fire a second transition on the next frame unless it is set
        // again.
        for (const AnimatorController::Condition& c : t.conditions)
            if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
                values_[static_cast<std::size_t>(c.parameter)].i = 0;
        enter(t.to, 0, t.duration);
    };
    for (int index : controller_->any_state_transitions()) {
        const AnimatorController::Transition& t = transitions[static_cast<std::size_t>(index)];
        // Otherwise a bool condition that stays true would restart its own target state on every
        // frame.
        if (t.to == state_ && !t.can_transition_to_self) continue;
        if (holds(index)) {
            take(index);
            return true;
        }
    }
    // Reached only when no transition from any state held, so those take precedence wherever they
    // stand in the file.
    for (int index : controller_->transitions_from(state_))
        if (holds(index)) {
            take(index);
            return true;
        }
    return false;
}

void Animator::advance(float dt) {
    // With no time passing, as when the game's time is stopped, transitions are not tried either;
    // triggers set meanwhile wait.
    if (!controller_ || state_ < 0 || dt <= 0) return;
    // Held for the pass: an event receiver may swap the controller.
    const std::shared_ptr<const AnimatorController> held = controller_;
    // Tried before the time moves, so exit times are judged on the previous advance, and a state
    // entered here already receives this frame's dt.
    try_transitions();
    if (fade_duration_ > 0) fade_elapsed_ += dt;

    // Looked up after the transitions, since they may have changed state_.
    const AnimatorController::State& s = held->states()[static_cast<std::size_t>(state_)];
    double rate = static_cast<double>(speed) * s.speed;
    if (s.speed_parameter >= 0) rate *= values_[static_cast<std::size_t>(s.speed_parameter)].f;
    const double from = normalized_;
    const bool begun = pass_begun_;
    // With dt 0.5, a rate of 2 and a length of 4 seconds the normalised time grows by 0.25. A
    // negative rate moves it backwards, and for_each_passed_event then fires nothing.
    normalized_ += dt * rate / s.length;
    last_from_ = from;
    // All marks are written before the events go out, so a receiver that calls play() keeps the
    // fresh ones set by enter().
    pass_begun_ = false;

    if (s.events.empty()) return;
    // Compared after each event. If a receiver enters a state, the remaining events belong to a
    // pass that is over and must not fire.
    const std::uint32_t entry = entries_;
    GameObject& target = game_object();
    for_each_passed_event(s.events, from, normalized_, begun, s.loop, [&](const AnimationEvent& e) {
        send_animation_event(target, e);
        // A receiver that changed the state or switched the animator off ends the pass.
        return entries_ == entry && is_active_and_enabled();
    });
}

}  // namespace fh
