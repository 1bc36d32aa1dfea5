#pragma once
// A creature's hit type and the spawn index the level builder gave it.
#include "creatures/dragon_type.h"
#include "engine/core/component.h"

namespace fh {

class enemy_properties : public Component {
public:
    DragonType MyType = DragonType::SingleShotEnmey;
    int my_id = 0;

    static void bind(Binding<enemy_properties>& b);

    void my_spawn_id(int id) { my_id = id; }
};

}  // namespace fh
