#pragma once
// A soldier on the navigation mesh. It wanders between free wandering positions and looks
// around at each, the two look-arounds in turn; once it has spotted the post (after a set
// number of look-arounds) or seen a comrade fall near it, it runs between firing positions,
// fires at the post from behind blockers and beside pillars, and moves on after fifteen
// bursts.
#include "creatures/creature_cues.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Animator;
class NavAgent;
class dest_positions;
class enemy_damage;
class position_distributor;
class target_properties;

class enemy_movement1 : public Component {
public:
    // ---- configuration (tuning of our own) ----
    int looks_before_spotting = 2;  // finished look-arounds before it opens fire unprovoked
    float alarm_radius = 30;        // a comrade's death this close starts the firing cycle
    float hit_chance = 0.3f;        // of one burst at the post, at any range
    float shot_damage = 5;
    float firing_speed = 4;

    // ---- state ----
    Ref<Animator> anim;
    Ref<NavAgent> navmesh;
    Ref<enemy_damage> en_dam;
    ObjectRef player_look_pos;
    Ref<position_distributor> pos_dest;
    Ref<dest_positions> dest_positions_script;

    ObjectRef target_transform;
    vec3 target_point_wand{0};
    int recieve_pos_wand = -1;
    ObjectRef target_transform_for_firing;
    vec3 target_point_firing{0};
    int recieve_pos_firing = -1;

    bool stop_next_pos = false;
    bool firing_mode_activated = false;
    bool is_firing_mode_already_on = true;
    bool firsttime_look_towards_player_bool = true;

    int counter = 0;
    int counter_firing_mode = 0;
    int counter_pillar = 0;
    bool seeing_around = false;
    int altering_look_here_there = 0;
    bool is_soldier_dead = false;

    bool crouching = false;
    int fifteen_times = 0;
    bool pillar_bool = false;
    bool pillar_check = false;
    bool one_time = false;
    int fifteen_times_pillar = 0;
    Ref<target_properties> target_pro_script;
    vec3 rec_pos_pillar{0};
    int looks_done = 0;

    static constexpr int bursts_per_position = 15;
    static constexpr float arrived = 1;
    static constexpr float arrived_at_pillar_side = 2;

    static void bind(Binding<enemy_movement1>& b);

    void start();
    void update();
    void on_destroy();

    // Answers of the position providers.
    void set_next_firing_pos(const ObjectRef& spot, int index);
    void set_next_firing_pos_for_firing(const ObjectRef& spot, int index);

    void start_firing();
    void move_firing_positions();
    void golden_shot_stop_navmesh_agent();
    // Called by the firing animations at the moment the rifle goes off.
    void shoot_at_player();

private:
    bool check_death();
    void look_around_step();
    void watch_look_around();
    void firing_cycle();
    void arrive_at_firing_position();
    void pillar_run();
    void count_bursts();
    void next_firing_position();
    void alarm_comrades();
    void release_positions();
    void turn_to_player_once();
    void halt();
    bool state_is(const char* tag) const;
    void set_bool(const char* name, bool on);
    void take_up_route();

    AgentFilmHold film_hold_;
    bool resume_after_film_ = false;  // the golden shot stopped it on its way
    vec3 way_before_film_{0};
};

}  // namespace fh
