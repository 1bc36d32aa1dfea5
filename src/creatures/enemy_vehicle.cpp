/*
 * Drives one vehicle through three phases: start() fixes the station and update() runs approach()
 * until on_station is set, then hold_station() and timed shots. The shared state is small:
 * on_station picks the movement, next_fire paces the gun, and destroyed ends both for good. Damage
 * enters through rocket_hit(), which hands over to wreck() once health runs out. From then on
 * physics moves the object until its delayed removal.
 */
#include "creatures/enemy_vehicle.h"

#include "creatures/addforceplanecrash.h"
#include "creatures/creature_links.h"
#include "engine/core/trace.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object_template.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/player_damage_controller.h"
#include "weapon/last_shot_film.h"

namespace fh {

void enemy_vehicle::bind(Binding<enemy_vehicle>& b) {
    b.field("kind", &enemy_vehicle::kind)
        .field("speed", &enemy_vehicle::speed)
        .field("station_distance", &enemy_vehicle::station_distance)
        .field("cruise_height", &enemy_vehicle::cruise_height)
        .field("orbit_speed", &enemy_vehicle::orbit_speed)
        .field("fire_interval", &enemy_vehicle::fire_interval)
        .field("hit_chance", &enemy_vehicle::hit_chance)
        .range(0, 1)
        .field("shot_damage", &enemy_vehicle::shot_damage)
        .field("health", &enemy_vehicle::health)
        .field("explosion_prefab", &enemy_vehicle::explosion_prefab)
        .field("wreck_mass", &enemy_vehicle::wreck_mass)
        .field("wreck_life", &enemy_vehicle::wreck_life)
        .field("aim_height", &enemy_vehicle::aim_height);
    b.op<&enemy_vehicle::my_spawn_id>(msg::my_spawn_id)
        .op<&enemy_vehicle::set_spawn_id>(msg::set_spawn_id)
        .op<&enemy_vehicle::rocket_hit>("rocket_hit");
}

// The station lies on the line from the post to where the vehicle came in.
void enemy_vehicle::start() {
    player = world().find_with_tag(tag::Player);
    // With no player the world origin stands in for the post.
    const vec3 post = player ? player.get()->transform().position() : vec3(0);
    vec3 out = transform().position() - post;
    // Height is dropped so that station_distance is measured along the ground.
    out.y = 0;
    const float length = glm::length(out);
    // A vehicle straight above the post has no direction to normalise, so +z is used. Otherwise,
    // with the post at the origin and a spawn at (60, 0, 80), length is 100, out is (0.6, 0, 0.8)
    // and a distance of 70 gives the station (42, 0, 56).
    out = length > 1e-3f ? out / length : vec3(0, 0, 1);
    station = vec3(post.x, 0, post.z) + out * station_distance;
    if (kind == VehicleKind::helicopter) {
        station.y = cruise_height;
        // The lift is added to the spawn height while the station's height is absolute: spawned at
        // y 5 with a cruise height of 18, it starts at 23 and sinks to 18 on the way in.
        transform().set_position(transform().position() + vec3(0, cruise_height, 0));
    } else if (NavAgent* agent = game_object().get_component<NavAgent>()) {
        agent->speed = speed;
        agent->set_destination(station);
    }
    next_fire = time().now + fire_interval;
}

void enemy_vehicle::update() {
    // The wreck keeps its component for wreck_life seconds, and steering it here would fight the
    // physics.
    if (destroyed) return;
    // A film of the last shot holds the vehicle, its gun too: the player cannot act meanwhile.
    if (film_hold_.step(last_shot_film_playing(world()), game_object().get_component<NavAgent>())) return;
    if (on_station)
        hold_station();
    else
        approach();
    if (on_station && time().now >= next_fire) {
        // Counted from now, not from the missed due time, so a long approach ends in one shot and
        // not a burst.
        next_fire = time().now + fire_interval;
        fire_at_post();
    }
}

void enemy_vehicle::approach() {
    const vec3 here = transform().position();
    if (kind == VehicleKind::helicopter) {
        const vec3 next = move_towards(here, station, speed * time().delta);
        // The target is taken at the helicopter's own height, which keeps the nose level; with
        // hardly any movement the heading stays as it is.
        if (distance(next, here) > 1e-4f) transform().look_at(vec3(station.x, next.y, station.z));
        transform().set_position(next);
        on_station = distance(next, station) < 0.5f;
        return;
    }
    NavAgent* agent = game_object().get_component<NavAgent>();
    // A car without an agent counts as arrived where it stands. While a path is pending, the
    // remaining distance is not consulted.
    if (!agent || (!agent->path_pending() && agent->remaining_distance() < 1.5f)) {
        if (agent) agent->stop();
        on_station = true;
        face_post();
    }
}

void enemy_vehicle::hold_station() {
    if (kind == VehicleKind::helicopter) {
        GameObject* p = player.get();
        const vec3 post = p ? p->transform().position() : vec3(0);
        // Turning about the vertical axis keeps height and radius; at 5 degrees a second a full
        // circle takes 72 seconds.
        transform().rotate_around(vec3(post.x, 0, post.z), axis::up, orbit_speed * time().delta);
    }
    face_post();
}

void enemy_vehicle::face_post() {
    GameObject* p = player.get();
    if (!p) return;
    vec3 at = p->transform().position();
    // Only the heading changes, so neither a car nor a helicopter tips towards the player.
    at.y = transform().position().y;
    if (distance(at, transform().position()) > 1e-3f) transform().look_at(at);
}

void enemy_vehicle::fire_at_post() {
    GameObject* p = player.get();
    auto* health_of_player = p ? p->get_component<player_damage_controller>() : nullptr;
    // A dead or absent player draws no shot, yet update() has already used up the interval.
    if (!health_of_player || health_of_player->is_player_dead) return;
    const bool hit = random().range_float(0, 1) < hit_chance;
    // Misses are traced too, with damage 0.
    trace(world(), "vehicle_fire", {{"kind", std::string(kind_name())}, {"damage", hit ? double(shot_damage) : 0.0}});
    if (hit) health_of_player->make_damage(shot_damage);
}

// The offset is along world up, so it does not swing round when the body tilts.
vec3 enemy_vehicle::aim_point() const { return transform().position() + vec3(0, aim_height, 0); }

// Hits add up: 100 health survives a blow of 60 with 40 left, and a second one wrecks it. Later
// hits are ignored, so a vehicle is counted once.
void enemy_vehicle::rocket_hit(float damage) {
    if (destroyed) return;
    health -= damage;
    if (health <= 0) wreck();
}

void enemy_vehicle::wreck() {
    destroyed = true;
    GameManager::count_vehicle_destroyed(kind == VehicleKind::helicopter);
    World& w = world();
    trace(w, "vehicle_destroyed", {{"kind", std::string(kind_name())}});
    if (explosion_prefab) w.instantiate(*explosion_prefab, transform().position(), identity_rotation);
    shake_main_camera(w);
    game_object().set_tag(tag::wreck);
    // The agent has to go before physics takes over, or both would move the object.
    if (NavAgent* agent = game_object().get_component<NavAgent>()) w.destroy(*agent);
    auto* body = game_object().get_component<Rigidbody>();
    if (!body) body = &game_object().add_component<Rigidbody>();
    body->set_mass(wreck_mass);
    // Set on a found body as well as a new one, since an existing body may have been kinematic.
    body->set_is_kinematic(false);
    body->set_use_gravity(true);
    auto* push = game_object().get_component<addforceplanecrash>();
    if (!push) push = &game_object().add_component<addforceplanecrash>();
    push->Player = player;
    push->Go = true;
    w.destroy(game_object(), wreck_life);
}

FH_REGISTER_COMPONENT(enemy_vehicle);

}  // namespace fh
