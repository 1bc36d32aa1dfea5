/*
 * Gives a component its link to the engine: delayed calls go to the world's scheduler, routines to
 * its routine runner, and enabling is reported to the world. Named calls are looked up in the
 * component's type, checked against the argument and then run. Misuse such as an unknown name or a
 * wrong argument is logged and dropped rather than asserted.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fh {

// Setting the value it already has returns early, so the world hears only of real changes. The
// flag is stored first, so the world sees the new state when told.
void Component::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    world().on_component_enabled(*this, on);
}

// Reads live_ rather than enabled_, which is only the component's own switch and says nothing
// about its object.
bool Component::is_active_and_enabled() const { return live_; }

void Component::invoke(Name operation, float delay) {
    const Operation* op = type_->find_op(operation);
    if (!op) {
        log_line("delayed call of unknown operation " + type_->name() + "." + operation.str());
        return;
    }
    // A delayed call carries no argument, so only operations that take none can be scheduled.
    if (op->arg != ArgType::None) {
        log_line("delayed call of " + type_->name() + "." + operation.str() + ", which takes an argument");
        return;
    }
    world().scheduler().schedule(*this, *op, delay);
}

void Component::cancel_invoke(Name operation) { world().scheduler().cancel(*this, operation); }
void Component::cancel_invoke() { world().scheduler().cancel(*this, Name()); }
bool Component::is_invoking(Name operation) const { return world().scheduler().pending(*this, operation); }

RoutineId Component::start_routine(Routine routine) {
    // Like a disabled behaviour, an inactive one cannot start routines.
    if (!live_) {
        log_line("routine not started: " + type_->name() + " on " + object_->name() + " is inactive");
        return 0;
    }
    return world().routines().start(*this, std::move(routine));
}

void Component::stop_routine(RoutineId id) { world().routines().stop(id); }
void Component::stop_all_routines() { world().routines().stop_owned_by(*this); }

bool Component::call(Name operation, const Value& arg) {
    const Operation* op = type_->find_op(operation);
    if (!op) {
        log_line("unknown operation " + type_->name() + "." + operation.str());
        return false;
    }
    return call(*op, arg);
}

bool Component::call(const Operation& op, const Value& arg) {
    const ArgType given = arg_type_of(arg);
    // An operation without a parameter accepts any argument, and an int fits where a float is
    // wanted, but a float does not fit an int. The value is passed on unconverted, so a float
    // operation can be handed an int Value.
    const bool fits = op.arg == given || op.arg == ArgType::None || (op.arg == ArgType::Float && given == ArgType::Int);
    if (!fits) {
        log_line(type_->name() + "." + op.name.str() + " takes " + std::string(arg_type_name(op.arg)) + ", not " +
                 std::string(arg_type_name(given)));
        return false;
    }
    op.call(this, arg);
    return true;
}

std::string_view arg_type_name(ArgType t) {
    switch (t) {
        case ArgType::None: return "no argument";
        case ArgType::Int: return "an int";
        case ArgType::Float: return "a float";
        case ArgType::Bool: return "a bool";
        case ArgType::String: return "a string";
        case ArgType::Vec3: return "a vector";
        case ArgType::Object: return "an object";
    }
    return "?";
}

}  // namespace fh
