#pragma once
// The behaviour of every hunting-level creature, walking or flying: wandering between
// waypoints on the nav mesh, the chase to the picking point with its glow markers, the attack
// in slow motion, fleeing, the first-level tutorial stop, the out-of-ammo offer, and the
// landing and attack-run flows that only scene data switches on.
#include <string>
#include <vector>

#include "creatures/creature_cues.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

class Animator;
class Gun;
class InGameGUI;
class NavAgent;
class array_start_pos;
class enemy_damage;

class bird_movement_1 : public Component {
public:
    // A chasing creature has started its attack; shared by every creature of the scene.
    static inline ProcessStatic<bool> Called{false};

    // ---- configuration ----
    float MyMinSpeed = 1;
    float MyMaxSpeed = 2;
    float SumSpeed = 10;
    std::vector<ObjectRef> MyGlows;
    bool isDuck = false;
    std::vector<std::string> animations;
    Ref<Animator> anim;
    bool attack_mode = false;
    bool is_effect_called = false;
    vec3 final_target{0};
    float killing_progress = 0;
    ObjectRef ObjectInfronOfPlayer;
    vec3 Initialpos{0};
    bool flyingSkarn = false;
    ObjectRef FlyChilObj;
    vec2 Pointeroffset{0};

    // ---- state ----
    std::vector<ObjectRef> way_points;
    std::vector<ObjectRef> GoingBack_way_points;
    float chasing_speed = 4;
    ObjectRef player;
    int current_pt = -1;
    vec3 current_target{0};
    bool is_moving = false;
    int frame_counter = 0;
    bool kill_the_player = false;
    bool player_killed = false;
    Ref<InGameGUI> ingame_sc;
    Ref<Gun> players_gun;  // remembered for the out-of-ammunition offer
    float MySpeed = 0;
    bool isGetHit = false;
    float TimerForlerp = 0;
    bool Fallen = false;
    bool DragonReachedPoint = false;
    bool SkarnPositionAjust = false;
    bool isFirstLevelTutStarted = false;
    ObjectRef pickingPoint;
    bool GoingToPick = false;
    std::vector<ObjectRef> MyGlowsToActive;
    bool CanPoint = false;
    bool MakeGoBack = false;

    static constexpr float attack_distance = 8;
    static constexpr float tutorial_distance = 15;
    static constexpr float waypoint_reached = 3.3f;
    static constexpr float flee_reached = 2;
    static constexpr float attack_check_delay = 0.35f;
    static constexpr float flee_speed_factor = 7;

    static void bind(Binding<bird_movement_1>& b);
    void validate(DataCheck& check) const;

    void on_enable();
    void start();
    void update();
    void on_disable();

    void SelectNextPoint();
    void GoToPickingPoint();
    void GoBackPlease();
    void offPointer();
    void OffGlowsAndJustActiveOne();
    void ApplyAttackEffect();
    void MakeDamagePlayer();
    void after_few();
    void start_killing_player();
    void start_shooting() {}
    void next_pt() {}
    void onCine();
    void GoFail();

private:
    void set_walk_speed(float speed);
    // A waypoint different from the current one; -1 when the list offers none.
    int draw_waypoint(const std::vector<ObjectRef>& list) const;
    void head_for(const std::vector<ObjectRef>& list, int index);
    void fill_waypoints(Name container_tag, std::vector<ObjectRef>& list) const;
    int hits_for_this_chase() const;
    void light_markers(int count);
    enemy_damage* damage() const;
    bool is_dead() const;

    void move_pointer();
    void descend();
    void landing_run();
    bool held() const;
    // False when the frame ends here.
    bool chase_step();
    void wander_step();
    void start_attack();
    void attack_run();
    void offer_ammo();
    void capture_and_flee_arrival();

    vec3 capture_position_{0};
    AgentFilmHold film_hold_;
};

}  // namespace fh
