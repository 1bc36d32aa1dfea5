#pragma once
// A helicopter or an armoured car of a soldier level. It comes in from its spawn point to a
// station facing the post (the helicopter at height, then circling; the car over the nav
// mesh, then holding), fires at the player at intervals, and is destroyed by rockets: it then
// counts in the level's figures, blows up and falls or rolls away as a wreck.
#include "creatures/creature_cues.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

enum class VehicleKind { helicopter = 0, armoured_car = 1 };

class enemy_vehicle : public Component {
public:
    // ---- configuration ----
    VehicleKind kind = VehicleKind::helicopter;
    float speed = 12;
    float station_distance = 70;  // from the post
    float cruise_height = 18;     // helicopters only
    float orbit_speed = 5;        // degrees a second round the post, helicopters only
    float fire_interval = 3;
    float hit_chance = 0.35f;
    float shot_damage = 8;
    float health = 100;
    TemplateRef explosion_prefab;
    float wreck_mass = 40;
    float wreck_life = 8;
    float aim_height = 0;  // of the body's middle above the object's origin, where rockets steer

    // ---- state ----
    int spawn_id = -1;
    ObjectRef player;
    vec3 station{0};
    bool on_station = false;
    bool destroyed = false;
    double next_fire = 0;

    static void bind(Binding<enemy_vehicle>& b);

    void start();
    void update();

    void my_spawn_id(int id) { spawn_id = id; }
    void set_spawn_id(int id) { spawn_id = id; }
    // A rocket's blast reached it.
    void rocket_hit(float damage);

    vec3 aim_point() const;
    const char* kind_name() const { return kind == VehicleKind::helicopter ? "helicopter" : "armoured_car"; }

private:
    void approach();
    void hold_station();
    void face_post();
    void fire_at_post();
    void wreck();

    AgentFilmHold film_hold_;
};

}  // namespace fh
