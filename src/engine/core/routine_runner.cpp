/*
 * Runs coroutines on behalf of components, each held in a heap-allocated state with its owner's
 * handle and an optional parent id. start() runs a routine at once up to its first suspension;
 * tick() resumes it when ready() finds its wait over. Stopping only sets a dead flag, and
 * collect() destroys the frames once ticking_ is back to zero. The frame number must advance
 * between ticks, as a routine suspended in the current frame is not ready.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace fh {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        log_line(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        log_line("routine stopped by an unknown error");
    }
}

void Routine::await_suspend(coro::coroutine_handle<promise_type> parent) {
    RoutineState* ps = parent.promise().state;
    Component* owner = static_cast<Component*>(handle_slots.get(ps->owner.index, ps->owner.generation));
    // The child runs up to its first suspension inside this call, so it may already have ended
    // when the parent's wait is recorded. Ids start at 1, so a child id of 0 counts as not
    // running.
    RoutineId child = owner ? ps->runner->start(*owner, std::move(*this), ps->id) : 0;
    Wait w;
    w.kind = WaitKind::Child;
    w.child = child;
    parent.promise().pending = std::move(w);
}

RoutineRunner::~RoutineRunner() {
    for (auto& s : states_)
        if (s->handle) s->handle.destroy();
}

RoutineId RoutineRunner::start(Component& owner, Routine routine, RoutineId parent) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto state = std::make_unique<RoutineState>();
    state->runner = this;
    state->id = next_id_++;
    state->parent = parent;
    state->handle = h;
    state->owner = component_handle_bits(&owner);
    h.promise().state = state.get();
    RoutineState& s = *state;
    by_id_.emplace(s.id, &s);
    states_.push_back(std::move(state));
    const RoutineId id = s.id;
    run_until_suspended(s);
    collect();
    return id;
}

void RoutineRunner::run_until_suspended(RoutineState& s) {
    ++ticking_;
    s.handle.resume();
    --ticking_;
    if (s.handle.done()) {
        s.dead = true;
        return;
    }
    Wait w = std::move(s.handle.promise().pending);
    // Timed waits arrive as durations and become deadlines here: a wait of 2 taken at game time 10
    // ends at 12.
    if (w.kind == WaitKind::GameTime) w.until += time_.now;
    if (w.kind == WaitKind::RealTime) w.until += time_.real;
    s.wait = std::move(w);
    s.suspended_frame = time_.frame;
}

bool RoutineRunner::ready(const RoutineState& s) const {
    if (s.suspended_frame >= time_.frame) return false;
    switch (s.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::GameTime: return time_.now >= s.wait.until;
        case WaitKind::RealTime: return time_.real >= s.wait.until;
        case WaitKind::Until: return !s.wait.predicate || s.wait.predicate();
        case WaitKind::Child: return !running(s.wait.child);
    }
    return true;
}

void RoutineRunner::tick() {
    ++ticking_;
    const std::size_t n = states_.size();
    // An index and a fixed count, because a resumed routine may start others and push_back can
    // reallocate the vector; s stays valid since the states live behind unique_ptr.
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (s.dead) continue;
        if (!handle_slots.get(s.owner.index, s.owner.generation)) {
            s.dead = true;
            continue;
        }
        if (ready(s)) run_until_suspended(s);
    }
    --ticking_;
    collect();
}

bool RoutineRunner::running(RoutineId id) const {
    auto it = by_id_.find(id);
    return it != by_id_.end() && !it->second->dead;
}

void RoutineRunner::stop(RoutineId id) {
    mark_dead(id);
    collect();
}

void RoutineRunner::mark_dead(RoutineId id) {
    auto it = by_id_.find(id);
    if (it == by_id_.end() || it->second->dead) return;
    it->second->dead = true;
    // A routine awaiting a child owns it.
    for (auto& s : states_)
        if (s->parent == id) mark_dead(s->id);
}

void RoutineRunner::stop_owned_by(const Component& owner) {
    const HandleBits bits = component_handle_bits(&owner);
    for (auto& s : states_)
        if (s->owner == bits) s->dead = true;
    collect();
}

void RoutineRunner::collect() {
    // Frames are destroyed only outside a pass, so a routine may stop itself.
    if (ticking_ > 0) return;
    // Stable, so states stay in start order and a parent is checked before its child: a child that
    // ends during the tick of frame 20 lets its parent go on in frame 21.
    auto dead = std::stable_partition(states_.begin(), states_.end(), [](auto& s) { return !s->dead; });
    for (auto it = dead; it != states_.end(); ++it) {
        by_id_.erase((*it)->id);
        (*it)->handle.destroy();
    }
    states_.erase(dead, states_.end());
}

}  // namespace fh
