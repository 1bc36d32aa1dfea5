#pragma once
// A call a widget makes when it fires, configured in scene data: an operation, by name, on a
// component of a target object, with a fixed argument or none.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/value.h"

namespace fh {

enum class BindingArgument { None, Int, Float, Bool, String, Object };
FH_ENUM_NAMES(BindingArgument, "None", "Int", "Float", "Bool", "String", "Object");

struct EventBinding {
    ObjectRef target;
    std::string component;  // class name; empty: the first component that has the operation
    std::string operation;
    BindingArgument argument = BindingArgument::None;
    int int_argument = 0;
    float float_argument = 0;
    bool bool_argument = false;
    std::string string_argument;
    ObjectRef object_argument;

    // Makes the call. `passed` (a slider's value) goes to a binding without a fixed argument
    // whose operation takes that kind. Bad bindings log a line and return false.
    bool invoke(const Value& passed = {}) const;

    // At load: the target, the component, a declared operation, and an argument of the type it
    // takes (what the owner passes, for a binding without a fixed argument).
    void validate(DataCheck& check) const;

    static void bind(FieldList<EventBinding>& f);
};

// Every binding in order.
void invoke_all(const std::vector<EventBinding>& bindings, const Value& passed = {});

}  // namespace fh
