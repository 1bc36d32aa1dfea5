/*
 * Matches an event's function name to an operation declared by the components of the object, once
 * as a load check and again at each send. Both walk the components in order and stop at the first
 * that declares the name, so that component's argument type decides whether the data passes and,
 * later, which value is handed over.
 */
#include "engine/anim/animation_event.h"

#include "engine/core/game_object.h"

namespace fh {

void check_animation_event(const AnimationEvent& event, DataCheck& check, const std::string& where) {
    if (event.function.empty()) check.fail(where + "an animation event names no function");
    const Name name(event.function);
    const Operation* op = nullptr;
    for (const Component* c : check.object().components())
        if ((op = c->type().find_op(name))) break;
    if (!op) check.fail(where + "animation event " + event.function + ": no component of " + check.object().path() +
                        " declares it");
    if (op->arg == ArgType::Vec3 || op->arg == ArgType::Object)
        check.fail(where + "animation event " + event.function + " takes " + std::string(arg_type_name(op->arg)) +
                   ", which an event cannot carry");
}

void AnimationEvent::validate(DataCheck& check) const { check_animation_event(*this, check, ""); }

void send_animation_event(GameObject& target, const AnimationEvent& event) {
    if (!target.active_in_hierarchy() || event.message.empty()) return;
    // The first receiver's declared argument decides which of the event's values goes along.
    const Operation* op = nullptr;
    for (const Component* c : target.components())
        if ((op = c->type().find_op(event.message))) break;
    if (!op) return;
    Value arg;
    // With int_parameter 3 a bool receiver gets true and an int receiver gets 3. For argument
    // types not listed, the Value goes out as default-constructed.
    switch (op->arg) {
        case ArgType::Int: arg = event.int_parameter; break;
        case ArgType::Float: arg = event.float_parameter; break;
        case ArgType::Bool: arg = event.int_parameter != 0; break;
        case ArgType::String: arg = event.string_parameter; break;
        default: break;
    }
    target.send_message(event.message, arg);
}

}  // namespace fh
