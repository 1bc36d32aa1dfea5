#pragma once
// The golden bullet's follow camera after the hit: flies back to the player, facing the spot
// it left while that exists, and removes itself once it is near, which ends the golden shot.
#include "engine/core/component.h"

namespace fh {

class goBack_to_player : public Component {
public:
    bool start_going_back = false;
    float speed = 300;
    ObjectRef target_obj;
    ObjectRef player_trans;

    static void bind(Binding<goBack_to_player>& b);

    void start();
    void update();

    void start_backing(GameObject* target);
    void finish_the_camera();
};

}  // namespace fh
