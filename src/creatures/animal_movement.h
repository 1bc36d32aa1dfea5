#pragma once
// A creature placed in a scene rather than spawned by the level builder: it walks itself in
// straight lines between the wander waypoints, and charges the post only when the scene data
// sets `GoingToPick`. From 150 units its charge draws the player's eye: the view turns to it
// (the player's own look held meanwhile) and is the player's again once it is there, or when
// the creature dies or stops chasing; `CalledLookat` set in data spares the player even that.
// It attacks from 38 units in slow motion, lethal unless the creature is shot in time. Nothing
// else (the egg run, the flee order) addresses it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

class Animator;
class Gun;
class InGameGUI;
class MouseLook;
class enemy_damage;

class AnimalMovement : public Component {
public:
    // Its own latch, apart from bird_movement_1's: a charge has begun its attack.
    static inline ProcessStatic<bool> Called{false};

    // ---- configuration ----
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
    float speed = 4;
    bool CalledLookat = false;
    bool GoingToPick = false;

    // ---- state ----
    std::vector<ObjectRef> way_points;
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
    bool isGetHit = false;
    float TimerForlerp = 0;
    bool Fallen = false;
    bool DragonReachedPoint = false;
    bool isFirstLevelTutStarted = false;
    ObjectRef pickingPoint;
    std::vector<ObjectRef> MyGlowsToActive;
    bool CanPoint = false;

    static constexpr float look_distance = 150;
    static constexpr float attack_distance = 38;
    static constexpr float waypoint_reached = 3.3f;
    static constexpr float attack_time_scale = 0.3f;
    static constexpr float eye_turn_speed = 120;  // degrees per second the view turns to a charge

    static void bind(Binding<AnimalMovement>& b);

    void on_enable();
    void on_disable();
    void start();
    void update();

    void next_pt();
    void GoToPickingPoint() {}
    void ApplyAttackEffect();
    void MakeDamagePlayer();
    void after_few();
    void offPointer();
    void OffGlowsAndJustActiveOne();
    void start_killing_player();
    void start_shooting() {}
    void onCine();
    void GoFail();

private:
    enemy_damage* damage() const;
    bool is_dead() const;
    void move_pointer();
    void landing_run();
    void walk();
    void chase_step();
    MouseLook* player_look() const;
    void draw_the_eye();
    void release_look();
    void give_look_back();
    void start_attack();
    void attack_run();
    void offer_ammo();
    void capture();

    bool holding_look_ = false;  // this charge holds the player's look while it draws the eye
    bool eye_drawn_ = false;     // it has drawn the eye once and will not again
    bool took_look_ = false;     // its attack switched the player's look off
};

}  // namespace fh
