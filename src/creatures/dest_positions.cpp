#include "creatures/dest_positions.h"

#include "creatures/enemy_movement1.h"
#include "engine/core/world.h"

namespace fh {

void dest_positions::bind(Binding<dest_positions>& b) { b.field("dest_pos", &dest_positions::dest_pos); }

void dest_positions::awake() { pool_.reset(dest_pos.size()); }

void dest_positions::get_random_position_for_firing(GameObject& soldier, int held) {
    const int drawn = pool_.hand_out(random(), dest_pos, held, soldier, "firing position");
    if (drawn < 0) return;
    counter_fired = drawn;
    if (auto* movement = soldier.get_component<enemy_movement1>())
        movement->set_next_firing_pos_for_firing(dest_pos[static_cast<std::size_t>(drawn)], drawn);
}

FH_REGISTER_COMPONENT(dest_positions);

}  // namespace fh
