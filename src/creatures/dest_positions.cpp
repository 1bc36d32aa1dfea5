#include "creatures/dest_positions.h"

#include "creatures/enemy_movement1.h"
#include "engine/core/world.h"

namespace fh {

void dest_positions::bind(Binding<dest_positions>& b) { b.field("dest_pos", &dest_positions::dest_pos); }

void dest_positions::awake() { pool_.reset(dest_pos.size()); }

void dest_positions::get_random_position_for_firing(GameObject& soldier, int held) {
    // With every other spot held the soldier is sent back to its own, to go through its cycle
    // there again: left unanswered it would stand where its last burst left it, silent for good.
    const int drawn = pool_.hand_out(random(), dest_pos, held, soldier, "firing position");
    const int given = drawn >= 0 ? drawn : held;
    if (given < 0 || given >= static_cast<int>(dest_pos.size())) return;
    const ObjectRef& spot = dest_pos[static_cast<std::size_t>(given)];
    if (!spot) return;
    counter_fired = given;
    if (auto* movement = soldier.get_component<enemy_movement1>())
        movement->set_next_firing_pos_for_firing(spot, given);
}

FH_REGISTER_COMPONENT(dest_positions);

}  // namespace fh
