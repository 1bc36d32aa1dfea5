/*
 * Holds a type and an index as data fields; a message can replace the index after spawning.
 */
#include "creatures/enemy_properties.h"

#include "level/game_names.h"

namespace fh {

void enemy_properties::bind(Binding<enemy_properties>& b) {
    b.field("MyType", &enemy_properties::MyType).field("my_id", &enemy_properties::my_id);
    b.op<&enemy_properties::my_spawn_id>(msg::my_spawn_id);
}

FH_REGISTER_COMPONENT(enemy_properties);

}  // namespace fh
