/*
 * Gives soldiers wandering positions, using `pool_` for the reservations; pool indices and
 * `wandering_pos` indices are the same.
 */
#include "creatures/position_distributor.h"

#include "creatures/enemy_movement1.h"
#include "engine/core/world.h"

namespace fh {

void position_distributor::bind(Binding<position_distributor>& b) {
    b.field("wandering_pos", &position_distributor::wandering_pos);
}

void position_distributor::awake() { pool_.reset(wandering_pos.size()); }

void position_distributor::get_random_position(GameObject& soldier, int held) {
    const int drawn = pool_.hand_out(random(), wandering_pos, held, soldier, "wandering position");
    // A failed draw leaves `counter_wand` and the soldier's target as they were. Otherwise the
    // spot is already reserved before the movement component hears of it.
    if (drawn < 0) return;
    counter_wand = drawn;
    if (auto* movement = soldier.get_component<enemy_movement1>())
        movement->set_next_firing_pos(wandering_pos[static_cast<std::size_t>(drawn)], drawn);
}

FH_REGISTER_COMPONENT(position_distributor);

}  // namespace fh
