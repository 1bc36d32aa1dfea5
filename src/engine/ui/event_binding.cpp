/*
 * Resolves calls described in data to a component and an operation, both by name. Loading checks a
 * binding with validate, and a firing widget calls invoke; both find the receiver through
 * receiver_of, so they agree on which component is meant. The argument is either the fixed one
 * chosen by the binding's argument kind or the value passed by the widget. Names are looked up on
 * each call, so a binding follows changes to the target's components.
 */
#include "engine/ui/event_binding.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace fh {

namespace {

// Only the member selected by the argument kind is read; values left in the others have no effect.
// None gives an empty Value, which invoke may replace with the passed one.
Value fixed_argument(const EventBinding& b) {
    switch (b.argument) {
        case BindingArgument::None: return {};
        case BindingArgument::Int: return b.int_argument;
        case BindingArgument::Float: return b.float_argument;
        case BindingArgument::Bool: return b.bool_argument;
        case BindingArgument::String: return b.string_argument;
        case BindingArgument::Object: return b.object_argument;
    }
    return {};
}

// Must stay in step with fixed_argument: validate trusts this type to be that of the value invoke
// will send.
ArgType fixed_argument_type(BindingArgument a) {
    switch (a) {
        case BindingArgument::None: return ArgType::None;
        case BindingArgument::Int: return ArgType::Int;
        case BindingArgument::Float: return ArgType::Float;
        case BindingArgument::Bool: return ArgType::Bool;
        case BindingArgument::String: return ArgType::String;
        case BindingArgument::Object: return ArgType::Object;
    }
    return ArgType::None;
}

// The component of `object` that receives the binding, or why there is none.
Component* receiver_of(const EventBinding& b, const GameObject& object, std::string& problem) {
    const Name op(b.operation);
    if (!b.component.empty()) {
        const ComponentType* type = ComponentType::find(b.component);
        if (!type) {
            problem = "names unknown component " + b.component;
            return nullptr;
        }
        // The object is const so that validate can share this lookup; invoke needs a component it
        // can call, hence the cast.
        Component* c = const_cast<GameObject&>(object).get_component(*type);
        if (!c) problem = object.path() + " has no " + b.component;
        else if (!type->find_op(op)) problem = b.component + " declares no operation " + b.operation;
        // A component that was found but lacks the operation has also set the problem text, so it
        // is not returned.
        return problem.empty() ? c : nullptr;
    }
    // Without a component name the object's component order decides: if two declare the operation,
    // the first gets the call.
    for (Component* c : object.components())
        if (c->type().find_op(op)) return c;
    problem = "no component of " + object.path() + " declares an operation " + b.operation;
    return nullptr;
}

}  // namespace

void EventBinding::validate(DataCheck& check) const {
    const GameObject* object = target.get();
    // The checks go in order of dependence: later lines use the object and receiver tested by
    // earlier ones, so they rely on a failure ending the function.
    if (!object) check.fail("binding " + operation + " has no target object");
    if (operation.empty()) check.fail("binding on " + object->path() + " names no operation");
    std::string problem;
    const Component* receiver = receiver_of(*this, *object, problem);
    if (!receiver) check.fail("binding " + operation + ": " + problem);
    const Operation& op = *receiver->type().find_op(Name(operation));
    // Without a fixed argument the type to match is the one the owner says it passes.
    const ArgType given = argument == BindingArgument::None ? check.passes() : fixed_argument_type(argument);
    // The same rule as a call: an int serves a float, and a binding without a fixed argument
    // may name an operation that takes nothing even when its owner passes a value.
    const bool fits = op.arg == given || (op.arg == ArgType::Float && given == ArgType::Int) ||
                      (op.arg == ArgType::None && argument == BindingArgument::None);
    if (!fits)
        check.fail(receiver->type().name() + "." + operation + " takes " + std::string(arg_type_name(op.arg)) +
                   ", but the binding gives " + std::string(arg_type_name(given)));
}

bool EventBinding::invoke(const Value& passed) const {
    GameObject* object = target.get();
    if (!object) {
        log_line("ui binding " + operation + " has no target");
        return false;
    }
    const Name op(operation);
    std::string problem;
    Component* receiver = receiver_of(*this, *object, problem);
    if (!receiver) {
        log_line("ui binding " + operation + ": " + problem);
        return false;
    }
    Value arg = fixed_argument(*this);
    // The passed value is forwarded only when its type is exactly the operation's. A slider's 0.4
    // reaches an operation taking a float, while one taking nothing is called with an empty
    // argument.
    if (argument == BindingArgument::None && arg_type_of(passed) != ArgType::None)
        if (const Operation* target_op = receiver->type().find_op(op); target_op && target_op->arg == arg_type_of(passed))
            arg = passed;
    return receiver->call(op, arg);
}

void invoke_all(const std::vector<EventBinding>& bindings, const Value& passed) {
    // The result is ignored, so a binding that fails does not stop those after it.
    for (std::size_t i = 0; i < bindings.size(); ++i) bindings[i].invoke(passed);
}

void EventBinding::bind(FieldList<EventBinding>& f) {
    f.field("target", &EventBinding::target);
    f.field("component", &EventBinding::component);
    f.field("operation", &EventBinding::operation);
    f.field("argument", &EventBinding::argument);
    f.field("int_argument", &EventBinding::int_argument);
    f.field("float_argument", &EventBinding::float_argument);
    f.field("bool_argument", &EventBinding::bool_argument);
    f.field("string_argument", &EventBinding::string_argument);
    f.field("object_argument", &EventBinding::object_argument);
}

}  // namespace fh
