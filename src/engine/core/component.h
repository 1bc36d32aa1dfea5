#pragma once
// Base of every behaviour. A component lives on one scene object; it gets lifecycle callbacks
// by declaring public member functions named after them (awake, on_enable, start, update,
// fixed_update, late_update, on_gui, on_disable, on_destroy, on_trigger_enter,
// on_collision_enter) and declares its data fields and named operations in a static
// `bind(Binding<T>&)`.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/dense_pool.h"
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
    // Components of one class made one after another lie one after another.
    static void* operator new(std::size_t size) { return dense_pool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { dense_pool::release(block, size); }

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
    bool in_frame() const { return in_frame_; }
    // Where the object's transform lies, for the frame's loops to ask for it early.
    const void* pose_address() const { return transform_; }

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
    // Small, with what the frame's loops read last, next to the derived class's own fields.
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint32_t handle_ = 0;
    std::uint32_t pending_invokes_ = 0;
    std::uint32_t created_frame_ = 0;  // low bits of the frame: enough to tell this one
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool live_ : 1 = false;  // on_enable ran without a matching on_disable
    bool destroyed_ : 1 = false;
    bool in_frame_ = false;  // live_ && started_, kept in one flag for the frame's loops
    Transform* transform_ = nullptr;  // the object's, and its world, kept here to save a hop
    World* world_ = nullptr;          // on hot paths
};

}  // namespace fh
