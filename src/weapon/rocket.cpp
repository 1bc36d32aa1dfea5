/*
 * Flies a rocket frame by frame: launch fixes the heading and the target, then each update turns
 * the heading, casts a ray along it and either bursts or moves the object. Steering, the ray and
 * the move all share one unit vector for the heading. A burst spawns the explosion, deals damage
 * by the kind of object caught in it and destroys the rocket.
 */
#include "weapon/rocket.h"

#include <algorithm>
#include <vector>

#include "creatures/enemy_vehicle.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object_template.h"
#include "level/game_names.h"

namespace fh {

namespace {

// The player, its guns and rockets sit on layer 8, which the flight does not see.
constexpr std::uint32_t flight_mask = ~layer_bit(layer::shot_through);
constexpr float lookahead = 1.5f;

}  // namespace

void rocket::bind(Binding<rocket>& b) {
    b.field("speed", &rocket::speed)
        .field("turn_rate", &rocket::turn_rate)
        .field("blast_radius", &rocket::blast_radius)
        .field("damage", &rocket::damage)
        .field("max_range", &rocket::max_range)
        .field("explosion_prefab", &rocket::explosion_prefab);
}

void rocket::launch(vec3 towards, const ObjectRef& locked) {
    const float length = glm::length(towards);
    // An aim point on top of the launch position gives no heading, and dividing by a zero length
    // would yield NaN, so the object's own forward is used.
    direction = length > 1e-5f ? towards / length : transform().forward();
    target = locked;
    transform().look_at(transform().position() + direction);
}

void rocket::update() {
    if (burst) return;
    const float dt = time().delta;
    if (dt <= 0) return;
    steer(dt);
    const vec3 from = transform().position();
    // At the default speed of 90 and a frame of 1/60 s the step is 1.5, so the ray reaches 3 units
    // ahead.
    const float step = speed * dt;
    // Looking a little further than this frame's flight: a target coming on closes the gap too.
    if (auto hit = world().system<PhysicsWorld>().raycast(from, direction, step + lookahead, flight_mask,
                                                          QueryTriggers::Ignore)) {
        explode(hit->point);
        return;
    }
    const vec3 to = from + direction * step;
    transform().set_position(to);
    transform().look_at(to + direction);
    travelled += step;
    // Tested after the move, so the burst can lie up to one step beyond the range.
    if (travelled >= max_range) explode(to);
}

void rocket::steer(float dt) {
    GameObject* locked = target.get();
    const auto* vehicle = locked ? locked->get_component<enemy_vehicle>() : nullptr;
    // Once the target is gone or destroyed the heading is left as it is, and the rocket flies on
    // straight.
    if (!vehicle || vehicle->destroyed) return;
    const vec3 to = vehicle->aim_point() - transform().position();
    const float length = glm::length(to);
    if (length < 1e-3f) return;
    const vec3 wanted = to / length;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(direction, wanted), -1.f, 1.f));
    const float most = glm::radians(turn_rate) * dt;
    // At 240 degrees a second and 1/60 s the limit is 4 degrees. A target 40 degrees off gives a
    // mix of 0.1, which turns the heading roughly that far; normalizing restores the unit length
    // the ray and the step rely on.
    direction = angle <= most ? wanted : glm::normalize(glm::mix(direction, wanted, most / angle));
}

void rocket::explode(vec3 at) {
    burst = true;
    World& w = world();
    if (explosion_prefab) w.instantiate(*explosion_prefab, at, identity_rotation);
    // Each root once: a vehicle or a soldier has several colliders. A barrel stands in the
    // level's layout: it is set off itself, not its root.
    std::vector<GameObject*> struck, barrels;
    for (Collider* c : w.system<PhysicsWorld>().overlap_sphere(at, blast_radius, flight_mask, QueryTriggers::Ignore)) {
        if (c->game_object().compare_tag(tag::explosion_barrel)) {
            barrels.push_back(&c->game_object());
            continue;
        }
        GameObject& root = c->game_object().transform().root().game_object();
        if (std::find(struck.begin(), struck.end(), &root) == struck.end()) struck.push_back(&root);
    }
    for (GameObject* root : struck) {
        // The component is tested before the tag, so a root with both takes only the rocket hit.
        // Other roots take nothing.
        if (auto* vehicle = root->get_component<enemy_vehicle>())
            vehicle->rocket_hit(damage);
        else if (root->compare_tag(tag::enemy_soldier))
            root->send_message(msg::damage_is, damage);
    }
    for (GameObject* barrel : barrels) barrel->send_message(msg::explode);
    w.destroy(game_object());
}

FH_REGISTER_COMPONENT(rocket);

}  // namespace fh
