#pragma once
// Hits and death of a creature or soldier root: whether a hit is accepted, how many a chasing
// creature takes, and the death with its counters, the next chaser or the flee order, the
// announcement and the removal of the body. Also a falling body's impact on the ground.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Animator;
class NavAgent;
class bird_movement_1;
class game_starter;
struct Collision;

class enemy_damage : public Component {
public:
    enum class BirdType { duck = 0, eagle = 1, pigeon = 2 };

    // ---- configuration ----
    BirdType birdtype = BirdType::duck;
    TemplateRef blood_prefab;
    TemplateRef dead_rag_doll;
    TemplateRef explosion_prefeb;
    Ref<Animator> anim_player;
    std::vector<std::string> MydamgeSound;
    bool canRotateAndMoveTillPlayer = false;

    // ---- state ----
    int health_value = 100;
    bool is_dead = false;
    Ref<NavAgent> navmesh;
    Ref<game_starter> StarterScript;
    bool isIAmIdle = true;
    bool isCollided = false;

    static void bind(Binding<enemy_damage>& b);

    void start();
    void on_collision_enter(const Collision& collision);

    void damage_is(float amount);
    void die_with_air_strike();
    void MoveAgainAfterHit();
    void ChangeTag();
    void removeRig();
    void GiveRigidBody();
    void OffGravity();

private:
    void take_hit(float amount);
    void chasing_hit(bird_movement_1* movement);
    void died_actions();
    void report_death_to_level(bird_movement_1* movement);
    void announce_death();
    void land_on_ground();
    void spawn_copy(const TemplateRef& tpl, bool as_child);
};
FH_ENUM_NAMES(enemy_damage::BirdType, "duck", "eagle", "pigeon");

}  // namespace fh
