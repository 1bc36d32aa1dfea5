/*
 * Turns controller JSON into an immutable AnimatorController, checking it strictly as it goes.
 * Names are resolved to indices while reading, so parameters come first, then states, which may
 * refer to parameters, then transitions, which refer to both. The first problem throws a
 * runtime_error naming the file and the place inside it, and since parse() returns the controller
 * only after a complete read, a half-filled one never gets out. The index lists built for
 * transitions keep file order, which the Animator relies on for priority.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/scene/assets.h"

namespace fh {

using json = nlohmann::json;

// Holds only a reference to the controller being filled, so it must not outlive it; parse() uses
// it as a temporary.
class ControllerReader {
public:
    ControllerReader(AnimatorController& out) : c_(out) {}

    void read(std::string_view text) {
        json root;
        try {
            root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
        } catch (const json::parse_error& e) {
            // Syntax errors have no key path yet, so the place is given as line and column
            // instead.
            throw std::runtime_error(c_.file_ + ": " + where_in_text(text, e.byte) + ": " + reason(e.what()));
        }
        expect_object(root, "top level");
        check_keys(root, "top level", {"parameters", "default_state", "states", "transitions"});

        if (const json* params = optional_array(root, "parameters", "parameters"))
            for (std::size_t i = 0; i < params->size(); ++i)
                read_parameter((*params)[i], "parameters[" + std::to_string(i) + "]");

        const json* states = optional_array(root, "states", "states");
        // An absent list and an empty one are both refused, because the Animator enters a default
        // state as soon as it has a controller.
        if (!states || states->empty()) fail("states", "at least one state is needed");
        for (std::size_t i = 0; i < states->size(); ++i)
            read_state((*states)[i], "states[" + std::to_string(i) + "]");
        // One list of outgoing transitions per state, sized now that the number of states is
        // final; read_transition indexes into it.
        c_.from_.resize(c_.states_.size());

        // Resolved after the states are read, so it may name a state anywhere in the list. Without
        // the key default_state_ keeps its initial value.
        if (root.contains("default_state")) {
            const std::string name = string_value(root["default_state"], "default_state");
            c_.default_state_ = c_.find_state(Name(name));
            if (c_.default_state_ < 0) fail("default_state", "no state named '" + name + "'");
        }

        if (const json* transitions = optional_array(root, "transitions", "transitions"))
            for (std::size_t i = 0; i < transitions->size(); ++i)
                read_transition((*transitions)[i], "transitions[" + std::to_string(i) + "]");
    }

private:
    using Type = AnimatorController::ParameterType;
    using Mode = AnimatorController::ConditionMode;

    // Being noreturn, it lets callers go on as if the check had passed, without a return or an
    // else.
    [[noreturn]] void fail(const std::string& place, const std::string& problem) const {
        throw std::runtime_error(c_.file_ + ": " + place + ": " + problem);
    }

    static std::string where_in_text(std::string_view text, std::size_t byte) {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // The library's message without its own id and position prefix.
    static std::string reason(std::string_view what) {
        const std::size_t col = what.find("column");
        const std::size_t colon = what.find(": ", col == std::string_view::npos ? 0 : col);
        return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
    }

    void expect_object(const json& j, const std::string& place) const {
        if (!j.is_object()) fail(place, "expected an object");
    }

    // Makes a misspelt optional key an error; otherwise it would be dropped silently and the
    // default used.
    void check_keys(const json& j, const std::string& place, std::initializer_list<std::string_view> allowed) const {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                fail(place, "unknown key '" + it.key() + "'");
    }

    // Null means the key is absent; an empty list comes back as a valid pointer. The pointer
    // refers into the parsed tree and is good only while that tree lives.
    const json* optional_array(const json& j, const char* key, const std::string& place) const {
        if (!j.contains(key)) return nullptr;
        // Indexing a const json with a missing key is undefined, hence the contains() test first
        // here and in the readers below.
        const json& v = j[key];
        if (!v.is_array()) fail(place, "expected a list");
        return &v;
    }

    std::string string_value(const json& v, const std::string& place) const {
        if (!v.is_string()) fail(place, "expected a string");
        return v.get<std::string>();
    }
    float number_value(const json& v, const std::string& place) const {
        // Whole numbers pass as well, so a length may be written as 2 or 2.0.
        if (!v.is_number()) fail(place, "expected a number");
        return v.get<float>();
    }
    int int_value(const json& v, const std::string& place) const {
        // Judged by how the number is written: 2 passes, while 2.0 is a floating-point value and
        // fails.
        if (!v.is_number_integer()) fail(place, "expected a whole number");
        return v.get<int>();
    }
    bool bool_value(const json& v, const std::string& place) const {
        if (!v.is_boolean()) fail(place, "expected true or false");
        return v.get<bool>();
    }
    std::string required_name(const json& j, const char* key, const std::string& place) const {
        if (!j.contains(key)) fail(place, std::string("'") + key + "' is missing");
        std::string name = string_value(j[key], place + "." + key);
        if (name.empty()) fail(place + "." + key, "must not be empty");
        return name;
    }

    static std::string_view type_name(Type t) {
        switch (t) {
            case Type::Trigger: return "trigger";
            case Type::Bool: return "bool";
            case Type::Float: return "float";
            case Type::Int: return "int";
        }
        return "?";
    }

    void read_parameter(const json& j, const std::string& place) {
        expect_object(j, place);
        check_keys(j, place, {"name", "type", "default"});
        AnimatorController::Parameter p;
        p.name = required_name(j, "name", place);
        p.id = Name(p.name);
        // Looked up before the new parameter is stored, so it cannot match itself. Names must be
        // unique because conditions and setters find parameters by name alone.
        if (c_.find_parameter(p.id) >= 0) fail(place + ".name", "a second parameter named '" + p.name + "'");
        const std::string type = j.contains("type") ? string_value(j["type"], place + ".type") : "";
        if (type == "trigger") p.type = Type::Trigger;
        else if (type == "bool") p.type = Type::Bool;
        else if (type == "float") p.type = Type::Float;
        else if (type == "int") p.type = Type::Int;
        else fail(place + ".type", "expected trigger, bool, float or int");
        if (j.contains("default")) {
            const json& d = j["default"];
            const std::string at = place + ".default";
            switch (p.type) {
                // Needs no break, since fail() does not return.
                case Type::Trigger: fail(at, "a trigger has no default");
                // Bools share the integer field as 0 or 1, the form the Animator copies into its
                // slots.
                case Type::Bool: p.default_int = bool_value(d, at) ? 1 : 0; break;
                case Type::Float: p.default_float = number_value(d, at); break;
                case Type::Int: p.default_int = int_value(d, at); break;
            }
        }
        c_.parameters_.push_back(std::move(p));
    }

    void read_state(const json& j, const std::string& place) {
        expect_object(j, place);
        check_keys(j, place, {"name", "length", "loop", "tag", "speed", "speed_parameter", "events"});
        AnimatorController::State s;
        s.name = required_name(j, "name", place);
        // In a transition's "from" such a state could not be told apart from the wildcard.
        if (s.name == AnimatorController::any_state) fail(place + ".name", "'any' stands for every state");
        s.id = Name(s.name);
        if (c_.find_state(s.id) >= 0) fail(place + ".name", "a second state named '" + s.name + "'");
        if (j.contains("length")) {
            s.length = number_value(j["length"], place + ".length");
            // Animator::advance divides by the length, so zero must not get through.
            if (!(s.length > 0)) fail(place + ".length", "must be greater than 0");
        }
        if (j.contains("loop")) s.loop = bool_value(j["loop"], place + ".loop");
        if (j.contains("tag")) s.tag = Name(string_value(j["tag"], place + ".tag"));
        if (j.contains("speed")) s.speed = number_value(j["speed"], place + ".speed");
        if (j.contains("speed_parameter")) {
            const std::string name = string_value(j["speed_parameter"], place + ".speed_parameter");
            s.speed_parameter = c_.find_parameter(Name(name));
            // The index is tested first, so -1 is never used to look into the list. Only a float
            // will do, as the Animator multiplies its rate by the float half of the slot.
            if (s.speed_parameter < 0 || c_.parameters_[s.speed_parameter].type != Type::Float)
                fail(place + ".speed_parameter", "no float parameter named '" + name + "'");
        }
        if (const json* events = optional_array(j, "events", place + ".events"))
            for (std::size_t i = 0; i < events->size(); ++i)
                s.events.push_back(read_event((*events)[i], place + ".events[" + std::to_string(i) + "]"));
        // for_each_passed_event needs its events in time order. The stable sort keeps file order
        // among equal times, so two events at 0.5 fire as they were written.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        c_.states_.push_back(std::move(s));
    }

    AnimationEvent read_event(const json& j, const std::string& place) const {
        expect_object(j, place);
        check_keys(j, place, {"time", "function", "int_parameter", "float_parameter", "string_parameter"});
        AnimationEvent e;
        if (j.contains("time")) {
            e.time = number_value(j["time"], place + ".time");
            // A looping state adds the cycle number to this time, so a value above 1 would land in
            // a later cycle.
            if (e.time < 0 || e.time > 1) fail(place + ".time", "a normalised time, from 0 to 1");
        }
        e.function = required_name(j, "function", place);
        // Interned here because send_animation_event goes by message, not function, and ignores an
        // event whose message is empty.
        e.message = Name(e.function);
        if (j.contains("int_parameter")) e.int_parameter = int_value(j["int_parameter"], place + ".int_parameter");
        if (j.contains("float_parameter"))
            e.float_parameter = number_value(j["float_parameter"], place + ".float_parameter");
        if (j.contains("string_parameter"))
            e.string_parameter = string_value(j["string_parameter"], place + ".string_parameter");
        return e;
    }

    // Works for states listed in any order, since all of them are stored before the first
    // transition is read.
    int state_named(const json& j, const char* key, const std::string& place) const {
        const std::string name = required_name(j, key, place);
        const int index = c_.find_state(Name(name));
        if (index < 0) fail(place + "." + key, "no state named '" + name + "'");
        return index;
    }

    void read_transition(const json& j, const std::string& place) {
        expect_object(j, place);
        check_keys(j, place, {"from", "to", "conditions", "exit_time", "duration", "can_transition_to_self"});
        AnimatorController::Transition t;
        if (!j.contains("from")) fail(place, "'from' is missing (a state name or \"any\")");
        const json& from = j["from"];
        // For the wildcard t.from keeps its initial value, which has to be negative for the
        // sorting into lists below.
        if (!from.is_string() || from.get<std::string>() != AnimatorController::any_state)
            t.from = state_named(j, "from", place);
        t.to = state_named(j, "to", place);
        if (const json* conditions = optional_array(j, "conditions", place + ".conditions"))
            for (std::size_t i = 0; i < conditions->size(); ++i)
                t.conditions.push_back(read_condition((*conditions)[i], place + ".conditions[" + std::to_string(i) + "]"));
        if (j.contains("exit_time")) {
            // A separate flag, so that an exit time of 0 differs from none given.
            t.has_exit_time = true;
            t.exit_time = number_value(j["exit_time"], place + ".exit_time");
            // There is no upper limit: 2.5 makes the transition wait for two and a half lengths of
            // the state.
            if (t.exit_time < 0) fail(place + ".exit_time", "must not be negative");
        }
        if (j.contains("duration")) {
            t.duration = number_value(j["duration"], place + ".duration");
            if (t.duration < 0) fail(place + ".duration", "must not be negative");
        }
        if (j.contains("can_transition_to_self"))
            t.can_transition_to_self = bool_value(j["can_transition_to_self"], place + ".can_transition_to_self");
        // With neither, Animator::holds would be true on every frame and the state would be left
        // at once.
        if (t.conditions.empty() && !t.has_exit_time) fail(place, "needs a condition or an exit_time");

        // Taken before the push, so it is the position the transition is about to get. Each
        // transition lands in exactly one list, and because they are appended as read, an earlier
        // one is tried first.
        const int index = static_cast<int>(c_.transitions_.size());
        if (t.from < 0) c_.any_.push_back(index);
        else c_.from_[static_cast<std::size_t>(t.from)].push_back(index);
        c_.transitions_.push_back(std::move(t));
    }

    // Reduces the ways of writing a condition to one mode and a threshold, and rejects comparisons
    // that do not suit the parameter's type, so the Animator need not check types again.
    AnimatorController::Condition read_condition(const json& j, const std::string& place) const {
        expect_object(j, place);
        check_keys(j, place, {"param", "equals", "not_equals", "greater", "less"});
        AnimatorController::Condition c;
        const std::string name = required_name(j, "param", place);
        c.parameter = c_.find_parameter(Name(name));
        if (c.parameter < 0) fail(place + ".param", "no parameter named '" + name + "'");
        const Type type = c_.parameters_[static_cast<std::size_t>(c.parameter)].type;

        int comparisons = 0;
        // Counted up front, so a range such as greater 1 and less 5 has to be written as two
        // conditions, which are then both required.
        for (const char* key : {"equals", "not_equals", "greater", "less"}) comparisons += j.contains(key) ? 1 : 0;
        if (comparisons > 1) fail(place, "one comparison per condition");
        const std::string kind = std::string(type_name(type)) + " parameter '" + name + "'";

        // A bare {"param": "jump"} means the trigger is set or the bool is true. Numbers have no
        // such reading and must state a comparison.
        if (comparisons == 0) {
            if (type != Type::Trigger && type != Type::Bool)
                fail(place, "the " + kind + " needs \"greater\" or \"less\"" + (type == Type::Int ? ", \"equals\" or \"not_equals\"" : ""));
            c.mode = Mode::If;
        } else if (j.contains("equals") || j.contains("not_equals")) {
            const bool negate = j.contains("not_equals");
            const char* key = negate ? "not_equals" : "equals";
            const std::string at = place + "." + key;
            if (type == Type::Bool) {
                // Folds four spellings into two modes: equals false gives IfNot, while not_equals
                // false gives If, the same as equals true.
                c.mode = bool_value(j[key], at) != negate ? Mode::If : Mode::IfNot;
            } else if (type == Type::Int) {
                c.mode = negate ? Mode::NotEquals : Mode::Equals;
                c.threshold = static_cast<float>(int_value(j[key], at));
            } else {
                // Reached by floats, for which exact equality is not offered, and by triggers,
                // which can only be tested as set.
                fail(at, "not a comparison for the " + kind);
            }
        } else {
            const bool greater = j.contains("greater");
            const char* key = greater ? "greater" : "less";
            if (type != Type::Float && type != Type::Int) fail(place + "." + key, "not a comparison for the " + kind);
            c.mode = greater ? Mode::Greater : Mode::Less;
            // A fraction is allowed for an int parameter too: greater 2.5 holds from 3 upwards,
            // since the Animator compares as floats.
            c.threshold = number_value(j[key], place + "." + key);
        }
        return c;
    }

    AnimatorController& c_;
};

// The file name serves only as a label for messages and is never opened here, so text from any
// source can be parsed.
std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string_view json_text, std::string file) {
    auto controller = std::make_shared<AnimatorController>();
    controller->file_ = std::move(file);
    ControllerReader(*controller).read(json_text);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const Assets& assets, std::string_view file) {
    // Reads and parses anew on each call; sharing between animators is done by
    // AnimationSystem::controller.
    return parse(assets.read_text(file), std::string(file));
}

// Compares interned names one by one. The reader also calls it on the partly filled list, where -1
// means the name is still free or unknown.
int AnimatorController::find_state(Name name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].id == name) return static_cast<int>(i);
    return -1;
}

// The index returned stays valid for the controller's life, as the list does not change after
// reading; conditions and speed parameters store it.
int AnimatorController::find_parameter(Name name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == name) return static_cast<int>(i);
    return -1;
}

}  // namespace fh
