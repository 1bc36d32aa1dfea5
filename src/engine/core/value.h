#pragma once
// The single argument a message or a named operation may carry.
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace fh {

enum class ArgType { None, Int, Float, Bool, String, Vec3, Object };

using Value = std::variant<std::monostate, int, float, bool, std::string, vec3, ObjectRef>;

inline ArgType arg_type_of(const Value& v) { return static_cast<ArgType>(v.index()); }
std::string_view arg_type_name(ArgType t);

}  // namespace fh
