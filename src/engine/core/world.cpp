/*
 * Drives one world: step() runs a frame in a fixed order, and around it objects and components are
 * created, awoken, enabled, started, disabled and freed. A new component enters the lists of the
 * per-frame hooks its class has, goes through activate_component, and waits in pending_start_
 * until run_pending_starts calls its start. Component loops walk raw arrays, so while
 * loops_running_ is above zero new components wait in the joining lists. Destruction has two
 * stages: callbacks run and flags are set first, then free_dead clears the world's lists and
 * deletes the dead.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace fh {

namespace {

// Counts a frame, or one of its component loops, as running while it is on the stack.
class LoopScope {
public:
    explicit LoopScope(int& running) : running_(running) { ++running_; }
    // Counting down in the destructor restores the count even when a hook leaves the loop by an
    // exception.
    ~LoopScope() { --running_; }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    int& running_;
};

}  // namespace

World::World(std::uint64_t seed) : random_(seed) {}

// The counter is shared by all worlds, and system_slot<S> keeps the number it got, so a class has
// the same index in each world. A world's slot table can therefore have null gaps for classes it
// never added.
std::size_t World::next_system_slot() {
    static std::size_t slots = 0;
    return slots++;
}

// The loop asks for the roots again after each round, because an on_destroy hook may have created
// new objects. The systems, with the late joiners appended, are then destroyed from the back of
// the list to the front.
World::~World() {
    // Objects go first: their components may still talk to the systems as they close.
    while (!objects_.empty()) destroy_trees(roots());
    for (auto& s : new_systems_) systems_.push_back(std::move(s));
    while (!systems_.empty()) systems_.pop_back();
}

// ---- objects --------------------------------------------------------------------------------

GameObject& World::create_object(std::string name, Transform* parent) {
    auto* o = new GameObject(*this, std::move(name), next_serial_++);
    // The serial grows with each object, so appending keeps objects_ in creation order. The world
    // owns the object through this raw pointer until free_dead deletes it.
    objects_.push_back(o);
    if (parent) o->transform().set_parent(parent, false);
    return *o;
}

// With a delay the object stays untouched until due: at now 10 a delay of 2 gives due 12, in
// scaled time, so a time scale of 0 holds it back. The entry keeps a reference and not a pointer,
// since the object may be destroyed earlier by other means. A zero or negative delay queues it for
// the next process_destroys.
void World::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        delayed_destroys_.push_back({object.ref(), time_.now + delay});
        return;
    }
    // The flag lets an object into the queue once, however often destroy is called on it.
    if (object.pending_destroy_) return;
    object.pending_destroy_ = true;
    destroy_queue_.push_back(&object);
}

// The same component can be queued twice before the queue is worked off; process_destroys skips
// the second entry by its destroyed_ flag.
void World::destroy(Component& component) {
    if (component.destroyed_) return;
    component_destroy_queue_.push_back(&component);
}

void World::insert_system(std::unique_ptr<WorldSystem> system) {
    // One made while a phase walks the list joins it before the next phase.
    if (in_system_phase_) {
        new_systems_.push_back(std::move(system));
        return;
    }
    // upper_bound puts the newcomer behind systems of equal order: with orders 0, 3, 3, 9 a new 3
    // lands at index 3. The list moves owning pointers and not the systems, so the addresses in
    // system_slots_ stay valid.
    const auto at = std::upper_bound(systems_.begin(), systems_.end(), system->frame_order(),
                                     [](SystemOrder o, const auto& s) { return o < s->frame_order(); });
    systems_.insert(at, std::move(system));
}

template <class Phase>
void World::run_systems(Phase&& phase) {
    // Waiting systems join while in_system_phase_ is still false, so insert_system sorts them in
    // instead of queueing them again. During the walk below the flag keeps systems_ from changing
    // under the index.
    while (!new_systems_.empty()) {
        auto joining = std::move(new_systems_.front());
        new_systems_.erase(new_systems_.begin());
        insert_system(std::move(joining));
    }
    in_system_phase_ = true;
    for (std::size_t i = 0; i < systems_.size(); ++i) phase(*systems_[i]);
    in_system_phase_ = false;
}

// The flag is put on the root of the hierarchy, so asking for a child keeps the whole tree, and
// kept_on_load answers for the root alone.
void World::keep_on_load(GameObject& object) { object.transform().root().game_object().keep_on_load_ = true; }

// The result is a copy, so the caller may destroy or reparent objects while walking it.
std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_)
        if (!o->transform().parent()) out.push_back(o);
    return out;
}

// A plain name matches active objects only, while a path starting with a slash also finds inactive
// ones. For "/a/b/c" the root is "a" and the rest "b/c"; for "/a" the rest is empty. When several
// roots share the name, the search goes on to the next one if the rest is not found under the
// first.
GameObject* World::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() != '/') {
        for (GameObject* o : objects_)
            if (o->active_in_hierarchy() && o->name() == path) return o;
        return nullptr;
    }
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* o : objects_) {
        if (o->transform().parent() || o->name() != root) continue;
        if (Transform* t = o->transform().find(rest)) return &t->game_object();
    }
    return nullptr;
}

// ---- tags -----------------------------------------------------------------------------------

GameObject* World::find_with_tag(Name tag) const {
    const auto& list = find_all_with_tag(tag);
    return list.empty() ? nullptr : list.front();
}

const std::vector<GameObject*>& World::find_all_with_tag(Name tag) const {
    // One shared empty list lets an unknown tag be answered by reference. The reference for a
    // known tag is to the live index, so copy it before activating, retagging or destroying tagged
    // objects during a walk.
    static const std::vector<GameObject*> none;
    auto it = tags_.find(tag);
    return it == tags_.end() ? none : it->second;
}

void World::index_tag(GameObject& o) {
    if (o.tag_.empty()) return;
    // The list stays sorted by serial: an object with serial 5 that is activated again goes
    // between 3 and 8, not at the end.
    auto& list = tags_[o.tag_];
    // Objects are almost always indexed in creation order, so this is usually the end.
    auto at = std::upper_bound(list.begin(), list.end(), o.serial_,
                               [](std::uint64_t s, const GameObject* x) { return s < x->serial_; });
    list.insert(at, &o);
}

// The tag is passed in because on_tag_changed comes here when the object already carries its new
// one.
void World::unindex_tag(GameObject& o, Name tag) {
    if (tag.empty()) return;
    auto it = tags_.find(tag);
    if (it != tags_.end()) std::erase(it->second, &o);
}

void World::on_tag_changed(GameObject& o, Name old_tag) {
    // Inactive objects are not in the index; apply_active adds them under their current tag when
    // they become active.
    if (!o.active_in_hierarchy_) return;
    unindex_tag(o, old_tag);
    index_tag(o);
}

// ---- lifecycle ------------------------------------------------------------------------------

void World::on_component_added(Component& c) {
    // run_pending_starts compares this with the current frame to put off the start of a component
    // made in the same frame.
    c.created_frame_ = static_cast<std::uint32_t>(time_.frame);
    const Hooks& h = c.type().hooks();
    for (HookList* list : {&update_, &fixed_update_, &late_update_, &gui_}) {
        if (!(h.*list->hook)) continue;
        // A loop may be walking the list: it never runs what was made during it anyway.
        if (loops_running_ > 0) {
            list->joining.push_back(&c);
        } else {
            if (!list->joining.empty()) join_hook_lists();  // a loop left by an exception
            list->add(&c);
        }
    }
    if (batch_depth_ > 0)
        batch_.push_back(&c);
    else if (c.game_object().active_in_hierarchy())
        activate_component(c);
}

// Only the outermost end_batch activates anything. The list is swapped out first, so an awake hook
// that opens a batch of its own fills a fresh one. Components on inactive objects are passed over
// here and awake when apply_active reaches them.
void World::end_batch() {
    FH_ASSERT(batch_depth_ > 0, "end_batch without begin_batch");
    if (batch_depth_ == 0 || --batch_depth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(batch_);
    for (Component* c : batch)
        if (!c->destroyed_ && c->game_object().active_in_hierarchy()) activate_component(*c);
}

void World::activate_component(Component& c) {
    // awake runs once, even for a disabled component, as long as its object is active. The flag is
    // set before the call so that a nested activation does not run it again.
    if (!c.awoken_) {
        c.awoken_ = true;
        if (auto f = c.type().hooks().awake) f(&c);
    }
    // Tested after awake, since that hook may have disabled or destroyed the component or
    // deactivated its object.
    if (c.live_ || !c.enabled_ || c.destroyed_ || !c.game_object().active_in_hierarchy()) return;
    c.live_ = true;
    // A component that has already started is back in the frame at once; a new one has to wait for
    // its start.
    c.in_frame_ = c.started_;
    if (auto f = c.type().hooks().on_enable) f(&c);
    if (!c.started_) pending_start_.push_back(&c);
}

// live_ is cleared before on_disable, so a nested call returns at once. Routines are stopped after
// the hook, which also catches those that on_disable itself started.
void World::deactivate_component(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.in_frame_ = false;
    if (auto f = c.type().hooks().on_disable) f(&c);
    routines_.stop_owned_by(c);
}

void World::on_component_enabled(Component& c, bool on) {
    if (batch_depth_ > 0 && !c.awoken_) return;  // the batch will see the flag
    if (on) {
        if (c.game_object().active_in_hierarchy()) activate_component(c);
    } else {
        deactivate_component(c);
    }
}

// A subtree whose effective state does not change is left at once, without visiting its children.
// Parents switch before their children, and the tag index is updated before the hooks, so
// on_enable can already find the object by tag.
void World::apply_active(GameObject& o, bool parent_active) {
    const bool now_active = parent_active && o.active_self_;
    if (now_active == o.active_in_hierarchy_) return;
    o.active_in_hierarchy_ = now_active;
    if (now_active) {
        index_tag(o);
        if (batch_depth_ == 0)
            for (std::size_t i = 0; i < o.components_.size(); ++i) activate_component(*o.components_[i]);
    } else {
        unindex_tag(o, o.tag_);
        // Walked by index because a hook may add components and make the vector reallocate.
        for (std::size_t i = 0; i < o.components_.size(); ++i) deactivate_component(*o.components_[i]);
    }
    // Copied because the hooks of one child may reparent another and change the real list.
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) apply_active(child->game_object(), now_active);
}

void World::on_parent_changed(GameObject& o) {
    const Transform* p = o.transform().parent();
    apply_active(o, p ? p->game_object().active_in_hierarchy() : true);
}

// ---- frame ----------------------------------------------------------------------------------

void World::HookList::add(Component* c) {
    // Neighbours with the same hook function share a run: three of class A, two of B and one more
    // A give runs ending at 3, 5 and 6. Runs are not merged across other classes, which keeps
    // creation order.
    const HookRun run = c->type().hooks().*hook;
    components.push_back(c);
    const auto end = static_cast<std::uint32_t>(components.size());
    if (!runs.empty() && runs.back().run == run)
        runs.back().end = end;
    else
        runs.push_back({run, end});
}

void World::HookList::compact() {
    auto gone = [](const Component* c) { return c->destroyed_; };
    std::erase_if(joining, gone);
    // The rebuild below costs the whole list, so it is skipped when nothing died. It is needed
    // otherwise because run ends are indexes and shift with each removal.
    if (std::none_of(components.begin(), components.end(), gone)) return;
    std::vector<Component*> kept;
    kept.swap(components);
    runs.clear();
    for (Component* c : kept)
        if (!c->destroyed_) add(c);
}

void World::run_hooks(HookList& list) {
    {
        const LoopScope loop(loops_running_);
        // The raw pointer holds only while the vector neither grows nor shrinks; the loop count
        // above ensures that by diverting additions to joining and refusing destroy_now. Run ends
        // 3 and 5 give the ranges [0, 3) and [3, 5).
        Component* const* all = list.components.data();
        std::uint32_t begin = 0;
        for (const HookList::Run& r : list.runs) {
            r.run(all + begin, all + r.end);
            begin = r.end;
        }
    }
    // Called after the inner scope has closed, since join_hook_lists does nothing while a loop is
    // still counted.
    join_hook_lists();
}

void World::join_hook_lists() {
    if (loops_running_ > 0) return;
    // All four lists are served after any loop, because a component made in one kind of hook may
    // have the others too.
    for (HookList* list : {&update_, &fixed_update_, &late_update_, &gui_}) {
        for (Component* c : list->joining)
            if (!c->destroyed_) list->add(c);
        list->joining.clear();
    }
}

void World::run_pending_starts() {
    if (pending_start_.empty()) return;
    {
        const LoopScope loop(loops_running_);
        std::vector<Component*> due;
        // The swap leaves an empty list for components that become live while the start hooks run;
        // they wait for the next frame.
        due.swap(pending_start_);
        for (Component* c : due) {
            // A component disabled before its start is dropped here, and activate_component queues
            // it again when it is enabled. Toggling can leave duplicates, which started_ filters
            // out.
            if (c->destroyed_ || c->started_ || !c->live_) continue;
            if (c->created_frame_ == static_cast<std::uint32_t>(time_.frame)) {
                pending_start_.push_back(c);  // created in this frame: starts in the next
                continue;
            }
            c->started_ = true;
            c->in_frame_ = true;
            if (auto f = c->type().hooks().start) f(c);
        }
    }
    join_hook_lists();
}

// Time left over carries to the next frame. With frames of 1/60 s and a step of 0.02 s, the first
// frame gives no step and the next five give one each; at the sixth the sum is 0.02 up to
// rounding, where the slack matters.
void World::run_fixed_steps() {
    fixed_accumulator_ += time_.delta;
    const double step = time_.fixed_delta;
    // A little slack so that 1/60 s frames give a step every 0.02 s without drifting.
    while (fixed_accumulator_ + 1e-9 >= step) {
        fixed_accumulator_ -= step;
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_fixed_step_begin();
        run_hooks(fixed_update_);
        run_systems([step](WorldSystem& s) { s.on_fixed_step(static_cast<float>(step)); });
        run_systems([](WorldSystem& s) { s.on_contacts(); });
    }
}

void World::step(float real_dt) {
    FH_ASSERT(steps_running_ == 0, "World::step inside a frame");
    if (steps_running_ > 0) return;
    const LoopScope stepping(steps_running_);
    // A real_dt of 0.5 becomes 1/3, and a negative one becomes 0. The real clock also advances by
    // the clamped value, so it falls behind the wall clock after a long stall.
    const float dt = std::clamp(real_dt, 0.f, Time::max_frame);
    ++time_.frame;
    time_.unscaled_delta = dt;
    time_.real += dt;
    time_.delta = dt * time_.scale;
    time_.now += time_.delta;

    run_systems([](WorldSystem& s) { s.on_input(); });
    run_fixed_steps();
    run_pending_starts();
    run_hooks(update_);
    scheduler_.run_due();
    routines_.tick();
    run_hooks(late_update_);
    run_systems([](WorldSystem& s) { s.on_late_update(); });
    run_systems([](WorldSystem& s) { s.on_gui(); });
    run_hooks(gui_);
    run_systems([](WorldSystem& s) { s.on_render(); });
    // Destruction comes after rendering, so an object destroyed during update still takes part in
    // the rest of its frame.
    process_destroys();
    run_systems([](WorldSystem& s) { s.on_end_frame(); });
    run_systems([](WorldSystem& s) { s.on_commit(); });
}

// ---- destruction ----------------------------------------------------------------------------

void World::destroy_now(GameObject& object) {
    GameObject* one[] = {&object};
    destroy_now(one);
}

void World::destroy_now(std::span<GameObject* const> objects) {
    // A loop may hold any of them; it would run on into freed components.
    FH_ASSERT(loops_running_ == 0, "destroy_now inside a component loop");
    // Where the assert lets the call go on, the objects are queued as destroy() does, and the loop
    // finishes over live memory.
    if (loops_running_ > 0) {
        for (GameObject* o : objects)
            if (!o->destroyed_) destroy(*o);
        return;
    }
    destroy_trees(objects);
}

// Bypasses the loop check of destroy_now, because these components are still in the joining lists,
// which no loop walks.
void World::discard_failed_build(std::span<GameObject* const> roots) { destroy_trees(roots); }

// All callbacks run before anything is freed, so hooks of one tree can still reach objects of
// another. An object listed twice, or together with its parent, is skipped once its flag is set.
void World::destroy_trees(std::span<GameObject* const> objects) {
    std::vector<GameObject*> dead_objects;
    std::vector<Component*> dead_components;
    for (GameObject* o : objects)
        if (!o->destroyed_) destroy_tree(*o, dead_objects, dead_components);
    free_dead(dead_objects, dead_components);
}

void World::destroy_tree(GameObject& o, std::vector<GameObject*>& dead_objects,
                         std::vector<Component*>& dead_components) {
    // Children go before their parent and last to first: a root with A and B is taken down as B,
    // A, root. The copy is needed because each child erases itself from the parent's list.
    const std::vector<Transform*> children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        destroy_tree((*it)->game_object(), dead_objects, dead_components);
    o.pending_destroy_ = true;
    o.destroyed_ = true;
    for (Component* c : o.components_) {
        if (c->destroyed_) continue;
        deactivate_component(*c);
        // on_destroy follows on_disable and is called only for components whose awake has run.
        if (auto f = c->type().hooks().on_destroy; f && c->awoken_) f(c);
        c->destroyed_ = true;
        dead_components.push_back(c);
    }
    // Tag lists are swept once for the whole batch in free_dead: a scene unload stays linear.
    if (o.active_in_hierarchy_ && !o.tag_.empty()) swept_tags_.push_back(o.tag_);
    o.active_in_hierarchy_ = false;
    if (Transform* p = o.transform().parent()) std::erase(p->child_list(), &o.transform());
    o.transform().parent_ = nullptr;
    dead_objects.push_back(&o);
}

void World::free_dead(std::vector<GameObject*>& dead_objects, std::vector<Component*>& dead_components) {
    if (dead_objects.empty() && dead_components.empty()) return;
    compact_hooks();
    std::erase_if(component_destroy_queue_, [](Component* c) { return c->destroyed_; });
    // Components are deleted before objects because c->object_ is still read here. One that died
    // alone is taken out of its object's list; a dying object takes the whole list with it.
    for (Component* c : dead_components) {
        if (!c->object_->destroyed_) std::erase(c->object_->components_, c);
        handle_slots.release(c->handle_);
        delete c;
    }
    if (!dead_objects.empty()) {
        auto dead = [](GameObject* o) { return o->destroyed_; };
        // Sorting and removing duplicates turns swept tags B, A, B into A, B, so each tag list is
        // filtered once.
        std::sort(swept_tags_.begin(), swept_tags_.end());
        swept_tags_.erase(std::unique(swept_tags_.begin(), swept_tags_.end()), swept_tags_.end());
        for (Name tag : swept_tags_) std::erase_if(tags_[tag], dead);
        swept_tags_.clear();
        std::erase_if(objects_, dead);
        std::erase_if(destroy_queue_, dead);
        for (GameObject* o : dead_objects) delete o;
    }
}

void World::compact_hooks() {
    // Inside a loop only a failed build is removed at once, and all of it is still joining.
    for (HookList* list : {&update_, &fixed_update_, &late_update_, &gui_}) {
        if (loops_running_ > 0)
            std::erase_if(list->joining, [](const Component* c) { return c->destroyed_; });
        else
            list->compact();
    }
    std::erase_if(pending_start_, [](Component* c) { return c->destroyed_; });
    std::erase_if(batch_, [](Component* c) { return c->destroyed_; });
}

void World::process_destroys() {
    if (!delayed_destroys_.empty()) {
        std::erase_if(delayed_destroys_, [this](const DelayedDestroy& d) {
            if (d.due > time_.now) return false;
            // This call has no delay and only fills destroy_queue_, so the list being filtered
            // does not change. An object that is already gone gives null and its entry is dropped.
            if (GameObject* o = d.object.get()) destroy(*o);
            return true;
        });
    }
    // The dead of all passes are gathered here and freed after the loop, so the destroyed_ flags
    // of queued pointers can still be read in later passes.
    std::vector<GameObject*> dead_objects;
    std::vector<Component*> dead_components;
    // Destruction callbacks may destroy more; they go in the same frame.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        std::vector<Component*> components;
        components.swap(component_destroy_queue_);
        for (Component* c : components) {
            if (c->destroyed_) continue;
            deactivate_component(*c);
            if (auto f = c->type().hooks().on_destroy; f && c->awoken_) f(c);
            c->destroyed_ = true;
            dead_components.push_back(c);
        }
        std::vector<GameObject*> queue;
        queue.swap(destroy_queue_);
        for (GameObject* o : queue) {
            // A parent destroyed earlier in this pass already took its children.
            if (o->destroyed_) continue;
            destroy_tree(*o, dead_objects, dead_components);
        }
    }
    free_dead(dead_objects, dead_components);
}

}  // namespace fh
