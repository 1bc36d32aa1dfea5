/*
 * Hands out firing positions by index and queues soldiers that can't get one. A request draws from
 * the pool, falls back to the spot already held, or puts the soldier in the queue; a freed spot
 * goes straight to the queue's front. The pool's held marks and the queue must agree, so both
 * change here.
 */
#include "creatures/dest_positions.h"

#include <algorithm>

#include "creatures/enemy_movement1.h"
#include "engine/core/world.h"

namespace fh {

void dest_positions::bind(Binding<dest_positions>& b) { b.field("dest_pos", &dest_positions::dest_pos); }

void dest_positions::awake() { pool_.reset(dest_pos.size()); }

void dest_positions::get_random_position_for_firing(GameObject& soldier, int held) {
    // With every other spot held the soldier is sent back to its own, to go through its cycle
    // there again: left unanswered it would stand where its last burst left it, silent for good.
    const int drawn = pool_.hand_out(random(), dest_pos, held, soldier, "firing position");
    // With nothing drawn and nothing held this is -1, which present() rejects, so the soldier is
    // queued, and just once however often it asks.
    const int given = drawn >= 0 ? drawn : held;
    if (!present(given)) {
        const bool queued = std::any_of(waiting_.begin(), waiting_.end(), [&](const ObjectRef& w) { return w.get() == &soldier; });
        if (!queued) waiting_.push_back(soldier.ref());
        return;
    }
    answer(soldier, given);
    // A soldier that moved on gives up its old spot, for example drawn 4 with 2 held offers 2 to
    // the queue. offer() does nothing if the pool still counts it as held.
    if (drawn >= 0 && held >= 0 && held != drawn) offer(held);
}

void dest_positions::release_position(int index) {
    pool_.release(index);
    offer(index);
}

void dest_positions::offer(int index) {
    if (pool_.is_held(index) || !present(index)) return;
    // Soldiers destroyed or killed while waiting are dropped from the queue until a living one is
    // found; with none left the spot stays free.
    while (!waiting_.empty()) {
        GameObject* soldier = waiting_.front().get();
        waiting_.erase(waiting_.begin());
        auto* movement = soldier ? soldier->get_component<enemy_movement1>() : nullptr;
        if (!movement || movement->is_soldier_dead) continue;
        // Marked as held before the soldier's own code runs, so the spot is already taken by then.
        pool_.hold(index);
        answer(*soldier, index);
        return;
    }
}

bool dest_positions::present(int index) const {
    return index >= 0 && index < static_cast<int>(dest_pos.size()) && dest_pos[static_cast<std::size_t>(index)];
}

void dest_positions::answer(GameObject& soldier, int index) {
    counter_fired = index;
    if (auto* movement = soldier.get_component<enemy_movement1>())
        movement->set_next_firing_pos_for_firing(dest_pos[static_cast<std::size_t>(index)], index);
}

FH_REGISTER_COMPONENT(dest_positions);

}  // namespace fh
