#include "engine/ui/event_binding.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace fh {

namespace {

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

}  // namespace

bool EventBinding::invoke(const Value& passed) const {
    GameObject* object = target.get();
    if (!object) {
        log_line("ui binding " + operation + " has no target");
        return false;
    }
    const Name op(operation);
    Component* receiver = nullptr;
    if (!component.empty()) {
        const ComponentType* type = ComponentType::find(component);
        if (!type) {
            log_line("ui binding " + operation + " names unknown component " + component);
            return false;
        }
        receiver = object->get_component(*type);
        if (!receiver) {
            log_line("ui binding " + operation + ": " + object->path() + " has no " + component);
            return false;
        }
    } else {
        for (Component* c : object->components())
            if (c->type().find_op(op)) {
                receiver = c;
                break;
            }
        if (!receiver) {
            log_line("ui binding: no component of " + object->path() + " has operation " + operation);
            return false;
        }
    }
    Value arg = fixed_argument(*this);
    if (argument == BindingArgument::None && arg_type_of(passed) != ArgType::None)
        if (const Operation* target_op = receiver->type().find_op(op); target_op && target_op->arg == arg_type_of(passed))
            arg = passed;
    return receiver->call(op, arg);
}

void invoke_all(const std::vector<EventBinding>& bindings, const Value& passed) {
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
