/*
 * Converts reflected fields between memory and JSON, steered by the kind in each FieldType.
 * read_field checks a value and stores it through an untyped pointer, calling itself for list
 * elements and read_fields for records; write_field and write_fields mirror that walk. Object
 * references and record checks cannot be settled while the file is still being read, so they go to
 * the context as callbacks that hold the target's address. The owner must therefore stay at the
 * same place in memory until those callbacks have run.
 */
#include "engine/scene/field_io.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/object_template.h"

namespace fh {
namespace {

using json = nlohmann::json;

// Wording for the "expected ..., got ..." messages. Signed, unsigned and floating numbers are
// separate JSON types and all end in the default.
const char* json_kind(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

// fail does not return, so the conversion below only sees numbers. A double holds every int
// exactly, which lets the callers test for whole numbers and limits before they narrow.
double number(const json& v, const std::string& label, FieldReadContext& ctx) {
    if (!v.is_number()) ctx.fail(label, std::string("expected a number, got ") + json_kind(v));
    return v.get<double>();
}

// Used for messages only: %g keeps six significant digits, so 0.5 stays "0.5" and 1234567 becomes
// "1.23457e+06".
std::string shortest(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", x);
    return text;
}

// A float field holds what a float can: 1e39 would silently become infinite.
float float_number(const json& v, const std::string& label, FieldReadContext& ctx) {
    const double x = number(v, label, ctx);
    if (!std::isfinite(x) || std::abs(x) > FLT_MAX) ctx.fail(label, "value " + shortest(x) + " is too large for a float");
    return static_cast<float>(x);
}

void check_range(double x, const std::string& label, const FieldInfo* info, FieldReadContext& ctx);

// A field's range holds for each component of a vector (a box's size may not be negative).
template <int N>
glm::vec<N, float> vector_of(const json& v, const std::string& label, FieldReadContext& ctx, const FieldInfo* info,
                             bool allow_rgb = false) {
    const bool size_ok = v.is_array() && (v.size() == N || (allow_rgb && N == 4 && v.size() == 3));
    if (!size_ok) ctx.fail(label, "expected a list of " + std::to_string(N) + " numbers");
    // Starting from ones gives a three-number value for a Vec4 a last component of 1: [0.2, 0.4,
    // 0.6] becomes (0.2, 0.4, 0.6, 1).
    glm::vec<N, float> out(1.f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        out[static_cast<int>(i)] = float_number(v[i], label, ctx);
        check_range(out[static_cast<int>(i)], label, info, ctx);
    }
    return out;
}

std::string name_list(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// An enum value by name ("Filled") or by number; with names declared, only their values.
int enum_value(const json& v, const FieldType& type, const std::string& label, FieldReadContext& ctx) {
    const auto names = type.enum_names;
    if (v.is_string()) {
        // A name's position in the list is its value, so with three names the last one gives 2,
        // and the number 3 is refused further down.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == v.get_ref<const std::string&>()) return static_cast<int>(i);
        if (names.empty()) ctx.fail(label, "expected a number, got a string");
        ctx.fail(label, "no value named \"" + v.get<std::string>() + "\"; expected one of " + name_list(names));
    }
    const double x = number(v, label, ctx);
    // Tested before the cast, which is undefined for a double outside the int range. 2.0 passes as
    // 2 and 2.5 fails; the limit is symmetric, so -2147483648 is refused too.
    if (std::floor(x) != x || std::abs(x) > 2147483647.0) ctx.fail(label, "expected a whole number, got " + v.dump());
    if (!names.empty() && (x < 0 || x >= static_cast<double>(names.size())))
        ctx.fail(label, "no value " + shortest(x) + "; expected one of " + name_list(names) + " (or 0.." +
                            std::to_string(names.size() - 1) + ")");
    return static_cast<int>(x);
}

void check_range(double x, const std::string& label, const FieldInfo* info, FieldReadContext& ctx) {
    if (!info) return;
    const bool low = info->min && x < *info->min, high = info->max && x > *info->max;
    if (!low && !high) return;
    if (info->min && info->max)
        ctx.fail(label, "value " + shortest(x) + " is outside " + shortest(*info->min) + ".." + shortest(*info->max));
    ctx.fail(label, "value " + shortest(x) + (low ? " is less than " + shortest(*info->min) : " is more than " + shortest(*info->max)));
}

template <int N>
json vector_json(const glm::vec<N, float>& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
}

}  // namespace

// Numbers, strings and vectors are checked before they are stored, so a failure leaves the old
// value in `target`. A list is resized first and can be left partly filled when an element fails.
void read_field(const json& v, const FieldType& type, void* target, const std::string& label, FieldReadContext& ctx,
                const FieldInfo* info) {
    switch (type.kind) {
        case FieldKind::Int: {
            const double x = number(v, label, ctx);
            if (std::floor(x) != x || std::abs(x) > 2147483647.0) ctx.fail(label, "expected a whole number, got " + v.dump());
            check_range(x, label, info, ctx);
            *static_cast<int*>(target) = static_cast<int>(x);
            return;
        }
        case FieldKind::Enum: {
            const int x = enum_value(v, type, label, ctx);
            check_range(x, label, info, ctx);
            // Only a void pointer is known here, so the value goes in through the type's own
            // setter.
            type.enum_set(target, x);
            return;
        }
        case FieldKind::Float: {
            const float x = float_number(v, label, ctx);
            check_range(x, label, info, ctx);
            *static_cast<float*>(target) = x;
            return;
        }
        case FieldKind::Bool:
            if (!v.is_boolean()) ctx.fail(label, std::string("expected true or false, got ") + json_kind(v));
            *static_cast<bool*>(target) = v.get<bool>();
            return;
        case FieldKind::String:
            if (!v.is_string()) ctx.fail(label, std::string("expected a string, got ") + json_kind(v));
            *static_cast<std::string*>(target) = v.get<std::string>();
            return;
        case FieldKind::Vec2: *static_cast<vec2*>(target) = vector_of<2>(v, label, ctx, info); return;
        case FieldKind::Vec3: *static_cast<vec3*>(target) = vector_of<3>(v, label, ctx, info); return;
        case FieldKind::Vec4: *static_cast<vec4*>(target) = vector_of<4>(v, label, ctx, info, true); return;
        // Data gives a rotation as three Euler angles, so a range on the field limits the angles
        // and not the quaternion's components.
        case FieldKind::Quat: *static_cast<quat*>(target) = euler(vector_of<3>(v, label, ctx, info)); return;
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            // Null is accepted and leaves the reference as the owner's constructor set it.
            if (v.is_null()) return;
            if (!v.is_string()) ctx.fail(label, std::string("expected an object path, got ") + json_kind(v));
            if (type.kind == FieldKind::Object) {
                ctx.resolve_later(v.get<std::string>(), label, [target](GameObject* o) {
                    *static_cast<ObjectRef*>(target) = ObjectRef(o);
                });
                return;
            }
            // The callback keeps the type, the target and the context by address, so all three
            // must outlive it. The label is copied, because for list elements and record fields it
            // is a temporary of the caller.
            const FieldType* t = &type;
            ctx.resolve_later(v.get<std::string>(), label, [t, target, label, &ctx](GameObject* o) {
                // The search stops at the first component the target accepts, so an object with
                // two of the wanted class gives the earlier one.
                for (Component* c : o->components()) {
                    t->set_component(target, c);  // takes only a component of the wanted class
                    if (t->get_component(target)) return;
                }
                ctx.fail(label, o->path() + " has no " + t->component_type().name());
            });
            return;
        }
        case FieldKind::Template:
            if (v.is_null()) return;
            if (!v.is_string()) ctx.fail(label, std::string("expected a template path, got ") + json_kind(v));
            *static_cast<TemplateRef*>(target) = ctx.load_template(v.get<std::string>(), label);
            return;
        case FieldKind::List: {
            if (!v.is_array()) ctx.fail(label, std::string("expected a list, got ") + json_kind(v));
            // Resized once, before any element is read: a reference inside an element hands out
            // the element's address, and a later resize could move it.
            type.list_resize(target, v.size());
            // The field's range and what it passes hold for each element.
            for (std::size_t i = 0; i < v.size(); ++i)
                read_field(v[i], *type.element, type.list_at(target, i), label + "[" + std::to_string(i) + "]", ctx, info);
            return;
        }
        case FieldKind::Struct:
            if (!v.is_object()) ctx.fail(label, std::string("expected an object, got ") + json_kind(v));
            // The record's own range info is not passed down; each of its fields brings its own.
            read_fields(v, type.struct_fields(), target, label + ".", ctx);
            // Put off because references inside the record are not wired yet. Queued after its
            // fields are read, so records nested in this one queue their checks first.
            if (type.validate)
                ctx.check_later(label, info ? info->passes : ArgType::None,
                                [validate = type.validate, target](DataCheck& c) { validate(target, c); });
            return;
    }
}

// `object` must already be known to be a JSON object. Its keys come in sorted order, not file
// order, so of two bad fields the alphabetically first is reported. A field that the data leaves
// out keeps the value the owner already has.
void read_fields(const json& object, const std::vector<FieldInfo>& fields, void* owner, const std::string& prefix,
                 FieldReadContext& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* info = nullptr;
        for (const FieldInfo& f : fields)
            if (f.name == it.key()) info = &f;
        if (!info) ctx.fail(prefix + it.key(), "no such field");
        read_field(it.value(), *info->type, info->access(owner), prefix + it.key(), ctx, info);
    }
    // Also when the data leaves the list out: the class's default is then empty too.
    for (const FieldInfo& f : fields)
        if (f.non_empty && f.type->kind == FieldKind::List && f.type->list_size(f.access(owner)) == 0)
            ctx.fail(prefix + f.name, "the list may not be empty");
}

json write_field(const FieldType& type, const void* source, FieldWriteContext& ctx) {
    // list_at and write_fields take a non-const pointer; nothing is changed through it here.
    void* p = const_cast<void*>(source);
    switch (type.kind) {
        case FieldKind::Int: return *static_cast<const int*>(source);
        case FieldKind::Enum: {
            // A value without a name is written as a number: with three names, 1 gives the second
            // name and 7 gives 7.
            const int x = type.enum_get(source);
            if (x >= 0 && static_cast<std::size_t>(x) < type.enum_names.size()) return std::string(type.enum_names[x]);
            return x;
        }
        case FieldKind::Float: return *static_cast<const float*>(source);
        case FieldKind::Bool: return *static_cast<const bool*>(source);
        case FieldKind::String: return *static_cast<const std::string*>(source);
        case FieldKind::Vec2: return vector_json<2>(*static_cast<const vec2*>(source));
        case FieldKind::Vec3: return vector_json<3>(*static_cast<const vec3*>(source));
        case FieldKind::Vec4: return vector_json<4>(*static_cast<const vec4*>(source));
        case FieldKind::Quat: return vector_json<3>(euler_angles(*static_cast<const quat*>(source)));
        case FieldKind::Object: {
            // An object outside the file has an empty path, so a reference to it is written as
            // null.
            const std::string path = ctx.path_of(static_cast<const ObjectRef*>(source)->get());
            return path.empty() ? json(nullptr) : json(path);
        }
        case FieldKind::ComponentRef: {
            const Component* c = type.get_component(source);
            // Only the object's path is stored; on reading, the field's component class picks the
            // component on that object.
            const std::string path = c ? ctx.path_of(&c->game_object()) : std::string();
            return path.empty() ? json(nullptr) : json(path);
        }
        case FieldKind::Template: {
            const auto& t = *static_cast<const TemplateRef*>(source);
            return t ? json(t->path()) : json(nullptr);
        }
        case FieldKind::List: {
            json a = json::array();
            for (std::size_t i = 0; i < type.list_size(source); ++i) a.push_back(write_field(*type.element, type.list_at(p, i), ctx));
            return a;
        }
        case FieldKind::Struct: return write_fields(type.struct_fields(), p, ctx);
    }
    return nullptr;
}

// Writes every field, including those that still hold their default.
json write_fields(const std::vector<FieldInfo>& fields, void* owner, FieldWriteContext& ctx) {
    json out = json::object();
    for (const FieldInfo& f : fields) out[f.name] = write_field(*f.type, f.access(owner), ctx);
    return out;
}

}  // namespace fh
