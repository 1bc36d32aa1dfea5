#pragma once
// One runtime: the scene objects, their lifecycle, the clocks, delayed calls, routines, tag
// indexes, the random generator and the facilities (systems) that take part in the frame.
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_runner.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace fh {

class ObjectTemplate;

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }

    // ---- objects ----
    GameObject& create_object(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame, or after `delay` seconds of game time.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    // Runs the destruction now; for scene unloads and tests. Inside one of the frame's
    // component loops (start, update, fixed_update, late_update, on_gui) it is a bug, asserted;
    // the objects are then destroyed at the end of the frame, as destroy() does.
    void destroy_now(GameObject& object);
    void destroy_now(std::span<GameObject* const> objects);
    // Removes the objects of a build that failed before any of them ran (a broken file), at
    // once and wherever it happens: nothing of them is in a running loop.
    void discard_failed_build(std::span<GameObject* const> roots);
    void keep_on_load(GameObject& object);
    bool kept_on_load(const GameObject& object) const { return object.keep_on_load_; }

    // Live objects in creation order.
    const std::vector<GameObject*>& objects() const { return objects_; }
    // Scaled time gathered towards the next fixed step, 0..fixed_delta.
    double fixed_step_remainder() const { return fixed_accumulator_; }
    // Root objects of the loaded scene in creation order.
    std::vector<GameObject*> roots() const;
    // "/a/b/c" from a root, or a plain name (first active object so named).
    GameObject* find(std::string_view path_or_name) const;

    // Active objects with the tag, in creation order; costs O(result).
    GameObject* find_with_tag(Name tag) const;
    const std::vector<GameObject*>& find_all_with_tag(Name tag) const;
    std::size_t count_with_tag(Name tag) const { return find_all_with_tag(tag).size(); }

    template <class T>
    T* find_object_of_type(bool include_inactive = false) const {
        for (GameObject* o : objects_)
            if (include_inactive || o->active_in_hierarchy())
                if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : objects_)
            if (include_inactive || o->active_in_hierarchy()) o->get_components(out);
        return out;
    }

    // Template instantiation (the scene loader implements it).
    GameObject& instantiate(const ObjectTemplate& source, Transform* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& source, vec3 position, quat rotation, Transform* parent = nullptr);

    // While a batch is open, new components wait for awake/on_enable until it closes, so a
    // loaded scene is wired up before any of it runs.
    void begin_batch() { ++batch_depth_; }
    void end_batch();

    // ---- systems ----
    // A world has one system of each kind: adding one it has is a bug, asserted, and gives the
    // one it has.
    template <class S, class... A>
    S& add_system(A&&... args) {
        S* present = find_system<S>();
        FH_ASSERT(!present, "add_system: the world has this system already");
        if (present) return *present;
        auto sys = std::make_unique<S>(*this, std::forward<A>(args)...);
        S& ref = *sys;
        sys->order_ = frame_order_of<S>();
        const std::size_t slot = system_slot<S>();
        if (slot >= system_slots_.size()) system_slots_.resize(slot + 1, nullptr);
        system_slots_[slot] = sys.get();
        insert_system(std::move(sys));
        return ref;
    }
    template <class S>
    S& system() {
        if (S* s = find_system<S>()) return *s;
        return add_system<S>();
    }
    template <class S>
    S* find_system() const {
        const std::size_t slot = system_slot<S>();
        return slot < system_slots_.size() ? static_cast<S*>(system_slots_[slot]) : nullptr;
    }

    // ---- frame ----
    // One whole frame of `real_dt` seconds (clamped to 1/3 s) in the documented order.
    void step(float real_dt);

    // Engine-internal, called by GameObject and Component.
    void on_component_added(Component& c);
    void on_tag_changed(GameObject& o, Name old_tag);
    void apply_active(GameObject& o, bool parent_active);
    void on_component_enabled(Component& c, bool on);
    void on_parent_changed(GameObject& o);

private:
    struct DelayedDestroy {
        ObjectRef object;
        double due;
    };

    // Keeps the systems sorted by their declared frame order, equal ones by creation.
    void insert_system(std::unique_ptr<WorldSystem> system);
    // One phase of the frame over every system, in order.
    template <class Phase>
    void run_systems(Phase&& phase);
    void activate_component(Component& c);
    void deactivate_component(Component& c);
    void index_tag(GameObject& o);
    void unindex_tag(GameObject& o, Name tag);
    // One per-frame hook: its components in creation order, cut into runs of one class.
    struct HookList {
        explicit HookList(HookRun Hooks::*which) : hook(which) {}
        struct Run {
            HookRun run;
            std::uint32_t end;  // the run covers [previous run's end, end)
        };
        HookRun Hooks::*hook;
        std::vector<Component*> components;
        std::vector<Run> runs;
        std::vector<Component*> joining;  // made while a loop ran: they join after it
        void add(Component* c);
        void compact();
    };
    void run_hooks(HookList& list);
    // After a loop: what was made during it joins the lists.
    void join_hook_lists();
    void run_pending_starts();
    void run_fixed_steps();
    void process_destroys();
    void destroy_trees(std::span<GameObject* const> objects);
    void destroy_tree(GameObject& o, std::vector<GameObject*>& dead_objects, std::vector<Component*>& dead_components);
    void free_dead(std::vector<GameObject*>& dead_objects, std::vector<Component*>& dead_components);
    void compact_hooks();

    Time time_;
    Random random_;
    Scheduler scheduler_{time_};
    RoutineRunner routines_{time_};
    double fixed_accumulator_ = 0;

    std::vector<GameObject*> objects_;
    std::uint64_t next_serial_ = 1;
    std::unordered_map<Name, std::vector<GameObject*>> tags_;
    std::vector<Name> swept_tags_;

    HookList update_{&Hooks::update}, fixed_update_{&Hooks::fixed_update}, late_update_{&Hooks::late_update},
        gui_{&Hooks::on_gui};
    std::vector<Component*> pending_start_;
    std::vector<Component*> batch_;
    int batch_depth_ = 0;
    std::vector<GameObject*> destroy_queue_;
    std::vector<Component*> component_destroy_queue_;
    std::vector<DelayedDestroy> delayed_destroys_;

    int loops_running_ = 0;  // component loops of the frame now on the stack
    int steps_running_ = 0;

    std::vector<std::unique_ptr<WorldSystem>> systems_;  // in declared frame order
    std::vector<std::unique_ptr<WorldSystem>> new_systems_;
    bool in_system_phase_ = false;
    // Each system class has a process-wide slot, numbered when first asked for, so finding a
    // world's system is an index, not a hash of the class's name.
    static std::size_t next_system_slot();
    template <class S>
    static std::size_t system_slot() {
        static const std::size_t slot = next_system_slot();
        return slot;
    }
    std::vector<WorldSystem*> system_slots_;
};

inline const Time& Component::time() const { return world().time(); }
inline Random& Component::random() const { return world().random(); }

}  // namespace fh
