#pragma once
// Reflection: each component class declares, in one `bind` function next to its definition,
// its configuration fields (read from scene data) and its operations callable by name (from
// messages, delayed calls and data bindings). Field types are described without any file
// format, so the scene loader is the only place that knows JSON.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/value.h"

namespace fh {

class Component;
class ComponentType;
class ObjectTemplate;
class Collider;
class GameObject;
class World;
struct Collision;

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

// ---- field types ---------------------------------------------------------------------------

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Vec4, Quat, Enum, Object, ComponentRef, Template, List, Struct };

struct FieldInfo;

// The names of an enum's values, in value order from 0, so data may write "Filled" for 3:
//   FH_ENUM_NAMES(ImageType, "Simple", "Sliced", "Tiled", "Filled");
// (at namespace fh scope, next to the enum). An enum without names is read by number only.
template <class E>
struct EnumNames {
    static constexpr std::span<const std::string_view> names{};
};
#define FH_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                 \
    struct EnumNames<E> {                                                       \
        static constexpr std::string_view list[] = {__VA_ARGS__};               \
        static constexpr std::span<const std::string_view> names{list};         \
    }

// What a data check sees of the value it checks, once the whole file is built and its
// references are wired: the object that holds it, the runtime (for files it names), and what
// the value's owner hands to the calls it makes (a slider hands its value).
class DataCheck {
public:
    virtual ~DataCheck() = default;
    virtual const GameObject& object() const = 0;
    virtual World& world() const = 0;
    virtual ArgType passes() const = 0;
    // Throws LoadError naming the file, the object, the component and the field.
    [[noreturn]] virtual void fail(const std::string& problem) = 0;
};

struct FieldType {
    FieldKind kind;
    // Enum: read and write through int.
    int (*enum_get)(const void*) = nullptr;
    void (*enum_set)(void*, int) = nullptr;
    // ComponentRef: the referenced class, and conversions between the field and a component.
    const ComponentType& (*component_type)() = nullptr;
    void (*set_component)(void* field, Component* c) = nullptr;
    Component* (*get_component)(const void* field) = nullptr;
    // List.
    const FieldType* element = nullptr;
    std::size_t (*list_size)(const void*) = nullptr;
    void (*list_resize)(void*, std::size_t) = nullptr;
    void* (*list_at)(void*, std::size_t) = nullptr;
    // Enum: value names (may be empty).
    std::span<const std::string_view> enum_names{};
    // Struct.
    const std::vector<FieldInfo>& (*struct_fields)() = nullptr;
    // A record that checks itself once its file is built (`void validate(DataCheck&) const`).
    void (*validate)(const void*, DataCheck&) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void*)> access;  // owner -> member
    std::optional<double> min, max;      // numeric range checked on load (each element of a list)
    bool non_empty = false;              // a list that must hold something
    ArgType passes = ArgType::None;      // what the owner hands to the calls this field names
};

template <class T>
const FieldType& field_type();

template <class Owner>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

    template <class M>
    FieldList& field(std::string_view name, M Owner::*member) {
        out_.push_back({std::string(name), &field_type<M>(),
                        [member](void* owner) -> void* { return &(owner_of(owner)->*member); },
                        {}, {}});
        return *this;
    }
    // Range for the field declared last.
    FieldList& range(double lo, double hi) {
        out_.back().min = lo;
        out_.back().max = hi;
        return *this;
    }
    // Lower bound only, for the field declared last (counts, sizes, speeds, times).
    FieldList& at_least(double lo) {
        out_.back().min = lo;
        return *this;
    }
    // The list declared last may not be empty.
    FieldList& non_empty() {
        out_.back().non_empty = true;
        return *this;
    }
    // The calls named by the field declared last receive this kind of value from their owner.
    FieldList& passes(ArgType arg) {
        out_.back().passes = arg;
        return *this;
    }

private:
    // Components are handed over as Component*, plain records as themselves.
    static Owner* owner_of(void* p) {
        if constexpr (std::is_base_of_v<Component, Owner>)
            return static_cast<Owner*>(static_cast<Component*>(p));
        else
            return static_cast<Owner*>(p);
    }
    std::vector<FieldInfo>& out_;
};

// A plain record used inside component fields declares `static void bind(FieldList<S>&)`.
template <class S>
concept BoundStruct = requires(FieldList<S>& f) { S::bind(f); };

template <class S>
const std::vector<FieldInfo>& struct_fields_of() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> v;
        FieldList<S> list(v);
        S::bind(list);
        return v;
    }();
    return fields;
}

template <class T> struct is_vector : std::false_type {};
template <class E, class A> struct is_vector<std::vector<E, A>> : std::true_type {};
template <class T> struct is_ref : std::false_type {};
template <class C> struct is_ref<Ref<C>> : std::true_type { using component = C; };

template <class T>
const ComponentType& component_type_of();

template <class T>
const FieldType& field_type() {
    static const FieldType type = [] {
        FieldType t{FieldKind::Int};
        if constexpr (std::is_same_v<T, int>) t.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>) t.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<T, bool>) t.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<T, std::string>) t.kind = FieldKind::String;
        else if constexpr (std::is_same_v<T, vec2>) t.kind = FieldKind::Vec2;
        else if constexpr (std::is_same_v<T, vec3>) t.kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<T, vec4>) t.kind = FieldKind::Vec4;
        else if constexpr (std::is_same_v<T, quat>) t.kind = FieldKind::Quat;
        else if constexpr (std::is_same_v<T, ObjectRef>) t.kind = FieldKind::Object;
        else if constexpr (std::is_same_v<T, TemplateRef>) t.kind = FieldKind::Template;
        else if constexpr (std::is_enum_v<T>) {
            t.kind = FieldKind::Enum;
            t.enum_get = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
            t.enum_set = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
            t.enum_names = EnumNames<T>::names;
        } else if constexpr (is_ref<T>::value) {
            using C = typename is_ref<T>::component;
            t.kind = FieldKind::ComponentRef;
            t.component_type = &component_type_of<C>;
            t.set_component = [](void* p, Component* c) { *static_cast<T*>(p) = T(dynamic_cast<C*>(c)); };
            t.get_component = [](const void* p) -> Component* { return static_cast<const T*>(p)->get(); };
        } else if constexpr (is_vector<T>::value) {
            using E = typename T::value_type;
            t.kind = FieldKind::List;
            t.element = &field_type<E>();
            t.list_size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t.list_resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
            t.list_at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (BoundStruct<T>) {
            t.kind = FieldKind::Struct;
            t.struct_fields = &struct_fields_of<T>;
            if constexpr (requires(const T& v, DataCheck& c) { v.validate(c); })
                t.validate = [](const void* p, DataCheck& c) { static_cast<const T*>(p)->validate(c); };
        } else {
            static_assert(sizeof(T) == 0, "field type has no reflection");
        }
        return t;
    }();
    return type;
}

// ---- operations ----------------------------------------------------------------------------

struct Operation {
    Name name;
    ArgType arg = ArgType::None;
    void (*call)(Component*, const Value&) = nullptr;
};

namespace detail {
template <class A> constexpr ArgType arg_type_for() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgType::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgType::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgType::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgType::String;
    else if constexpr (std::is_same_v<D, vec3>) return ArgType::Vec3;
    else if constexpr (std::is_same_v<D, ObjectRef> || std::is_same_v<D, GameObject*>) return ArgType::Object;
    else static_assert(sizeof(D) == 0, "operations take int, float, bool, string, vec3 or an object");
}

template <class A> decltype(auto) unpack(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::string_view>) return std::string_view(std::get<std::string>(v));
    else if constexpr (std::is_same_v<D, GameObject*>) return std::get<ObjectRef>(v).get();
    else if constexpr (std::is_same_v<D, float>) return v.index() == 1 ? float(std::get<int>(v)) : std::get<float>(v);
    else return std::get<D>(v);
}

template <auto Fn> struct OpThunk;
template <class C, class R, R (C::*Fn)()>
struct OpThunk<Fn> {
    static constexpr ArgType arg = ArgType::None;
    static void call(Component* c, const Value&) { (static_cast<C*>(c)->*Fn)(); }
};
template <class C, class R, class A, R (C::*Fn)(A)>
struct OpThunk<Fn> {
    static constexpr ArgType arg = arg_type_for<A>();
    static void call(Component* c, const Value& v) { (static_cast<C*>(c)->*Fn)(unpack<A>(v)); }
};
template <class C, class R, R (C::*Fn)() const>
struct OpThunk<Fn> {
    static constexpr ArgType arg = ArgType::None;
    static void call(Component* c, const Value&) { (static_cast<const C*>(c)->*Fn)(); }
};
}  // namespace detail

// ---- lifecycle hooks -------------------------------------------------------------------------
// A component class gets a callback only if it declares the public member function; classes
// without `update` cost nothing per frame.

// The per-frame hooks (update, fixed_update, late_update, on_gui) run from dense lists of
// components kept in creation order, cut into runs of one class. Each class gets one loop with
// its hook inlined, over one run: a scene of many objects of few classes pays one indirect call
// for each run, not one for each component, and the order stays the creation order. The list
// does not change while it runs (components made meanwhile join it after the pass), so the loop
// walks it by pointer.
using HookRun = void (*)(Component* const* first, Component* const* last);

namespace detail {
template <class T, class Call>
void run_hook(Component* const* first, Component* const* last) {
    auto one = [](Component* c) {
        T* t = static_cast<T*>(c);
        if (t->in_frame()) Call{}(t);
    };
    Component* const* at = first;
    // Asking for the components a few ahead, and for their poses once the component is near,
    // hides most of the wait for them in a large scene.
    for (; last - at > 8; ++at) {
        __builtin_prefetch(at[8]);
        __builtin_prefetch(static_cast<T*>(at[4])->pose_address());
        one(*at);
    }
    for (; at != last; ++at) one(*at);
}
}  // namespace detail

struct Hooks {
    void (*awake)(Component*) = nullptr;
    void (*on_enable)(Component*) = nullptr;
    void (*start)(Component*) = nullptr;
    HookRun update = nullptr;
    HookRun fixed_update = nullptr;
    HookRun late_update = nullptr;
    HookRun on_gui = nullptr;
    void (*on_disable)(Component*) = nullptr;
    void (*on_destroy)(Component*) = nullptr;
    void (*on_trigger_enter)(Component*, Collider&) = nullptr;
    void (*on_collision_enter)(Component*, const Collision&) = nullptr;
};

#define FH_DETECT_HOOK(hook)                                                              \
    if constexpr (requires(T& t) { t.hook(); })                                           \
        h.hook = [](Component* c) { static_cast<T*>(c)->hook(); };
#define FH_DETECT_FRAME_HOOK(hook)                                                        \
    if constexpr (requires(T& t) { t.hook(); }) {                                         \
        auto call = [](T* c) { c->hook(); };                                              \
        h.hook = &detail::run_hook<T, decltype(call)>;                                    \
    }

template <class T>
Hooks hooks_of() {
    Hooks h;
    FH_DETECT_HOOK(awake)
    FH_DETECT_HOOK(on_enable)
    FH_DETECT_HOOK(start)
    FH_DETECT_FRAME_HOOK(update)
    FH_DETECT_FRAME_HOOK(fixed_update)
    FH_DETECT_FRAME_HOOK(late_update)
    FH_DETECT_FRAME_HOOK(on_gui)
    FH_DETECT_HOOK(on_disable)
    FH_DETECT_HOOK(on_destroy)
    if constexpr (requires(T& t, Collider& other) { t.on_trigger_enter(other); })
        h.on_trigger_enter = [](Component* c, Collider& o) { static_cast<T*>(c)->on_trigger_enter(o); };
    if constexpr (requires(T& t, const Collision& k) { t.on_collision_enter(k); })
        h.on_collision_enter = [](Component* c, const Collision& k) { static_cast<T*>(c)->on_collision_enter(k); };
    return h;
}
#undef FH_DETECT_HOOK
#undef FH_DETECT_FRAME_HOOK

// ---- component types -----------------------------------------------------------------------

template <class T> class Binding;

class ComponentType {
public:
    const std::string& name() const { return name_; }
    const Hooks& hooks() const { return hooks_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* find_field(std::string_view name) const;
    const Operation* find_op(Name name) const {
        if (op_slots_.empty()) return nullptr;
        const std::size_t mask = op_slots_.size() - 1;
        for (std::size_t i = name.id() & mask;; i = (i + 1) & mask) {
            const Operation* op = op_slots_[i];
            if (!op) return nullptr;
            if (op->name == name) return op;
        }
    }
    const std::vector<Operation>& operations() const { return ops_; }
    Component* create() const { return create_(); }
    bool creatable() const { return create_ != nullptr; }
    // The class's own check of a component built from data (`void validate(DataCheck&) const`),
    // run once its file is built and wired; null when it has none.
    using Validator = void (*)(const Component*, DataCheck&);
    Validator validate() const { return validate_; }

    // Registered types by class name, for scene files.
    static const ComponentType* find(std::string_view name);

    // Whether components of this type are also components of `base` (a class it derives
    // from). `ask` answers it from one such component the first time; the type remembers the
    // answer, so a look-up for a class an object lacks costs a table read, not a cast.
    template <class Ask>
    bool derives_from(const ComponentType& base, Ask&& ask) const {
        if (base.index_ >= derives_.size()) derives_.resize(base.index_ + 1, Derives::unknown);
        Derives& known = derives_[base.index_];
        if (known == Derives::unknown) known = ask() ? Derives::yes : Derives::no;
        return known == Derives::yes;
    }

    template <class T>
    static const ComponentType& of();

private:
    template <class T> friend class Binding;
    ComponentType() = default;
    // `level` tells one bind function from another: a class may rebind what its base bound,
    // never bind one name twice itself.
    void add_op(const Operation& op, int level);
    void rebuild_op_index();
    static void register_type(ComponentType* type);

    std::string name_;
    Hooks hooks_;
    Component* (*create_)() = nullptr;
    Validator validate_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<Operation> ops_;
    std::vector<int> op_levels_;  // by operation: the bind function that bound it
    int next_bind_level_ = 0;
    std::vector<const Operation*> op_slots_;  // open addressing on the name id
    std::size_t index_ = 0;                   // dense, in order of registration
    enum class Derives : std::uint8_t { unknown, no, yes };
    mutable std::vector<Derives> derives_;    // by the other type's index
};

// What a component's `static void bind(Binding<T>&)` receives.
template <class T>
class Binding : public FieldList<T> {
public:
    Binding(ComponentType& type) : FieldList<T>(type.fields_), type_(type), level_(type.next_bind_level_++) {}

    template <auto Fn>
    Binding& op(Name name) {
        using Thunk = detail::OpThunk<Fn>;
        type_.add_op({name, Thunk::arg, &Thunk::call}, level_);
        return *this;
    }

    // Inherit the fields and operations a base class declared in its own bind.
    template <class Base>
    Binding& base() {
        static_assert(std::is_base_of_v<Base, T>);
        Binding<Base> b(type_);
        Base::bind(b);
        return *this;
    }

private:
    ComponentType& type_;
    int level_;  // this bind function's own number: a base class's bind has another
};

// The class name without namespaces, as scene files spell it.
std::string component_class_name(const char* mangled);

template <class T>
const ComponentType& ComponentType::of() {
    static ComponentType* type = [] {
        auto* t = new ComponentType();  // lives for the process, like the class itself
        t->name_ = component_class_name(typeid(T).name());
        t->hooks_ = hooks_of<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t->create_ = []() -> Component* { return new T(); };
        if constexpr (requires(const T& v, DataCheck& c) { v.validate(c); })
            t->validate_ = [](const Component* c, DataCheck& check) { static_cast<const T*>(c)->validate(check); };
        if constexpr (requires(Binding<T>& b) { T::bind(b); }) {
            Binding<T> b(*t);
            T::bind(b);
        }
        t->rebuild_op_index();
        register_type(t);
        return t;
    }();
    return *type;
}

template <class T>
const ComponentType& component_type_of() {
    return ComponentType::of<T>();
}

// Registers a component class under its own name so scene files can create it.
#define FH_REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const ::fh::ComponentType& fh_registered_##T = ::fh::ComponentType::of<T>()

}  // namespace fh
