#pragma once
// The air-strike aircraft: it waits a moment where it appeared, then flies past the player and,
// as it starts to fly, kills every creature and soldier of the level one after another.
#include "engine/core/component.h"

namespace fh {

class air_strike_movement : public Component {
public:
    ObjectRef player_trans;  // the player, whose transform the flight is laid out around
    vec3 start_pos{0};
    vec3 final_pos{0};
    bool can_move = false;
    bool call_destruction = false;

    static constexpr float wait_before_flight = 1.5f;
    static constexpr float lifetime = 8.0f;
    static constexpr float speed = 120.0f;
    static constexpr float kill_gap = 0.1f;
    static constexpr int body_damage = 1000;

    static void bind(Binding<air_strike_movement>& b);

    void start();
    void update();

    void make_runable();
    Routine destroy_all_enemies();
};

}  // namespace fh
