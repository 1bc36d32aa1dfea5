#include "engine/anim/animation_event.h"

#include "engine/core/game_object.h"

namespace fh {

void send_animation_event(GameObject& target, const AnimationEvent& event) {
    if (!target.active_in_hierarchy() || event.message.empty()) return;
    // The first receiver's declared argument decides which of the event's values goes along.
    const Operation* op = nullptr;
    for (const Component* c : target.components())
        if ((op = c->type().find_op(event.message))) break;
    if (!op) return;
    Value arg;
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
