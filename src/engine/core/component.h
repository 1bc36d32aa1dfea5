#pragma once
// Base of every behaviour. A component lives on one scene object; it gets lifecycle callbacks
// by declaring public member functions named after them (awake, on_enable, start, update,
// fixed_update, late_update, on_gui, on_disable, on_destroy, on_trigger_enter,
// on_collision_enter) and declares its data fields and named operations in a static
// `bind(Binding<T>&)`.
#include <cstdint>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace fh {

class GameObject;
class Transform;
class World;
struct Time;
class Random;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& game_object() const { return *object_; }
    // Defined inline in game_object.h and world.h: they sit on every hot path.
    inline Transform& transform() const;
    inline World& world() const;
    inline const Time& time() const;
    inline Random& random() const;
    const ComponentType& type() const { return *type_; }
    std::uint32_t handle_index() const { return handle_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool is_active_and_enabled() const;
    // Live and started: the per-frame hooks run for it.
    bool in_frame() const { return live_ && started_; }

    template <class T> T* get_component() const;

    // Delayed call of one of this component's named operations, in game time.
    void invoke(Name operation, float delay);
    void cancel_invoke(Name operation);
    void cancel_invoke();
    bool is_invoking(Name operation) const;

    // Timed routines owned by this component; they stop when it is disabled or its object is
    // deactivated or destroyed.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Calls one of this component's named operations; false (and a log line) when unknown or
    // when the argument does not fit.
    bool call(Name operation, const Value& arg = {});
    // The same for an operation already looked up in this component's type.
    bool call(const Operation& op, const Value& arg);

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    GameObject* object_ = nullptr;
    World* world_ = nullptr;  // the object's, kept here to save a hop on hot paths
    const ComponentType* type_ = nullptr;
    std::uint32_t handle_ = 0;
    std::uint32_t pending_invokes_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // on_enable ran without a matching on_disable
    bool destroyed_ = false;
    std::uint64_t created_frame_ = 0;
};

}  // namespace fh
