#pragma once
// The state machine an Animator runs, read from a controller file under data/ (a JSON
// object):
//
//   "parameters": [{"name": "run", "type": "trigger"},
//                  {"name": "WalkSpeed", "type": "float", "default": 1}, ...]   (also bool, int)
//   "default_state": "Idle"                                    (optional; else the first state)
//   "states": [{"name": "Idle", "length": 1.5, "loop": true, "tag": "idle_tag", "speed": 1,
//               "speed_parameter": "WalkSpeed",
//               "events": [{"time": 0.5, "function": "playStepSound", "int_parameter": 0,
//                           "float_parameter": 0, "string_parameter": ""}]}, ...]
//   "transitions": [{"from": "Idle" | "any", "to": "Run",
//                    "conditions": [{"param": "run"},                  trigger set / bool true
//                                   {"param": "crouch", "equals": false},        bool or int
//                                   {"param": "n", "not_equals": 2},                     int
//                                   {"param": "WalkSpeed", "greater": 0.5}],    float or int
//                                                                         (also "less")
//                    "exit_time": 0.9, "duration": 0.25, "can_transition_to_self": false}]
//
// Only "name" of a state and "to" of a transition are required. A transition needs a
// condition or an exit time. Unknown keys, names and types are errors: the file is set-up
// data, so `parse` throws std::runtime_error naming the file and the place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/core/name.h"

namespace fh {

class Assets;

class AnimatorController {
public:
    enum class ParameterType { Trigger, Bool, Float, Int };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

    struct Parameter {
        std::string name;
        Name id;
        ParameterType type = ParameterType::Trigger;
        float default_float = 0;
        int default_int = 0;  // bool and int parameters
    };
    struct State {
        std::string name;
        Name id;
        Name tag;
        float length = 1;  // seconds of the clip at speed 1
        bool loop = false;
        float speed = 1;
        int speed_parameter = -1;           // a float parameter multiplying the speed
        std::vector<AnimationEvent> events;  // sorted by time
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool has_exit_time = false;
        float exit_time = 0;  // normalised
        float duration = 0;   // seconds of cross-fade
        bool can_transition_to_self = false;
    };

    static constexpr std::string_view any_state = "any";

    // Throws std::runtime_error("<file>: <place>: <problem>").
    static std::shared_ptr<const AnimatorController> parse(std::string_view json_text, std::string file);
    static std::shared_ptr<const AnimatorController> load(const Assets& assets, std::string_view file);

    const std::string& file() const { return file_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int default_state() const { return default_state_; }
    // Transitions from any state, then those from `state`, each in file order.
    const std::vector<int>& any_state_transitions() const { return any_; }
    const std::vector<int>& transitions_from(int state) const { return from_[static_cast<std::size_t>(state)]; }

    int find_state(Name name) const;
    int find_parameter(Name name) const;

private:
    friend class ControllerReader;
    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int default_state_ = 0;
    std::vector<int> any_;
    std::vector<std::vector<int>> from_;
};

}  // namespace fh
