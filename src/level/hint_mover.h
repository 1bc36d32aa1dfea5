#pragma once
// A hint marker that flies to an enemy, spinning, and goes away when it arrives or when the
// enemy is gone.
#include "engine/core/component.h"

namespace fh {

class hint_mover : public Component {
public:
    ObjectRef enemy_player;  // the target
    float speed = 0;         // units per second

    static void bind(Binding<hint_mover>& b);

    void update();
    void get_enemy_obj(GameObject* enemy_to_reach);
};

}  // namespace fh
