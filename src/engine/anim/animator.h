#pragma once
// Runs a state machine from a controller file (see animator_controller.h): the game sets its
// parameters, the animator moves between states and reports the current state's name, tag
// and normalised time, and calls the state's animation events on its object.
//
// Each frame, in the late step: the transitions from any state and then those from the
// current state are tried in file order and the first that holds is taken (one per frame;
// the triggers it tests are used up); then the state's time advances and the events passed
// fire. The state switches at once: the cross-fade duration is only reported through
// in_transition(), since nothing here blends poses.
//
// Normalised time is time / length: it runs past 1 in a state that plays once, and in a
// looping state keeps growing, its fraction being the place in the cycle.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace fh {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
FH_ENUM_NAMES(AnimatorUpdateMode, "Normal", "UnscaledTime");

class Animator : public Component {
public:
    std::string controller;  // controller file under data/, e.g. "anim/creature.json"
    float speed = 1;
    AnimatorUpdateMode update_mode = AnimatorUpdateMode::Normal;

    static void bind(Binding<Animator>& b);
    // At load: the controller file reads, and every event of its states has a receiver here.
    void validate(DataCheck& check) const;

    void awake();
    void on_enable();
    void on_disable();

    // Reads the file (throws naming the file and the place when it is bad), or takes a
    // controller built elsewhere; parameters start at their defaults in the default state.
    void set_controller(std::string_view file);
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller_data() const { return controller_.get(); }
    // Back to the default state with every parameter at its default.
    void reset();

    // An unknown parameter, or one of another type, is logged once per name and ignored.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name);
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name);
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name);
    bool has_parameter(std::string_view name) const;

    // Jumps to a state (an unknown one is logged once and ignored).
    void play(std::string_view state);
    void play(std::string_view state, float normalized_time);
    void cross_fade(std::string_view state, float duration);
    bool has_state(std::string_view state) const;

    // The current state; empty without a controller.
    const std::string& current_state() const;
    bool is_name(std::string_view state) const;
    bool is_tag(std::string_view tag) const;
    float normalized_time() const { return static_cast<float>(normalized_); }
    float current_length() const;
    bool in_transition() const { return fade_duration_ > 0 && fade_elapsed_ < fade_duration_; }

private:
    friend class AnimationSystem;
    struct Slot {
        float f = 0;
        int i = 0;  // trigger, bool, int
    };

    void advance(float dt);
    bool try_transitions();
    bool holds(int transition) const;
    bool exit_time_passed(float exit_time) const;
    void enter(int state, float normalized_time, float fade);
    int parameter(std::string_view name, AnimatorController::ParameterType type);
    int state_index(std::string_view name);
    void report_once(std::string_view name, const std::string& problem);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Slot> values_;
    int state_ = -1;
    double normalized_ = 0;
    double last_from_ = 0;     // where the last advance started
    bool pass_begun_ = false;  // the state was entered and has not advanced yet
    std::uint32_t entries_ = 0;
    float fade_duration_ = 0, fade_elapsed_ = 0;
    bool registered_ = false;
    std::vector<Name> reported_;
};

}  // namespace fh
