#include "effects/explosive_barrel.h"

#include <vector>

#include "creatures/creature_links.h"
#include "creatures/enemy_vehicle.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/object_template.h"
#include "level/game_names.h"

namespace fh {

namespace {

bool within(const GameObject& o, vec3 centre, float radius) {
    return distance(o.transform().position(), centre) <= radius;
}

// Copied: a hit may change tags or make objects while the list is walked.
std::vector<GameObject*> tagged(World& world, Name tag) { return world.find_all_with_tag(tag); }

}  // namespace

void explosive_barrel::bind(Binding<explosive_barrel>& b) {
    b.field("blast_radius", &explosive_barrel::blast_radius).range(0, 100)
        .field("blast_damage", &explosive_barrel::blast_damage).at_least(0)
        .field("chain_delay", &explosive_barrel::chain_delay).range(0, 10)
        .field("centre_height", &explosive_barrel::centre_height)
        .field("explosion_prefab", &explosive_barrel::explosion_prefab)
        .field("wreck_prefab", &explosive_barrel::wreck_prefab);
    b.op<&explosive_barrel::explode>(msg::explode);
}

void explosive_barrel::explode() {
    if (exploded) return;
    exploded = true;
    World& w = world();
    const Transform& at = transform();
    const vec3 foot = at.position();
    const std::string path = game_object().path();
    if (explosion_prefab) w.instantiate(*explosion_prefab, foot, identity_rotation);
    if (wreck_prefab) w.instantiate(*wreck_prefab, foot, at.rotation());
    shake_main_camera(w);
    // Gone before the blast looks around, so it neither finds itself nor stops a later shot.
    game_object().set_active(false);
    const int struck = strike_around(foot + vec3(0, centre_height, 0));
    trace(w, "barrel_exploded", {{"barrel", path}, {"struck", std::int64_t(struck)}});
    w.destroy(game_object());
}

// Everything standing within the radius, found by its tag (a chasing creature's body has no
// collider of its own to overlap), each root once.
int explosive_barrel::strike_around(vec3 centre) {
    World& w = world();
    int struck = 0;
    for (GameObject* o : tagged(w, tag::enemy_soldier)) {
        if (o->transform().parent() || !within(*o, centre, blast_radius)) continue;
        o->send_message(msg::damage_is, blast_damage);
        ++struck;
    }
    for (GameObject* o : tagged(w, tag::vehicle)) {
        auto* vehicle = o->get_component<enemy_vehicle>();
        if (!vehicle || vehicle->destroyed || distance(vehicle->aim_point(), centre) > blast_radius) continue;
        vehicle->rocket_hit(blast_damage);
        ++struck;
    }
    for (GameObject* o : tagged(w, tag::explosion_barrel)) {
        auto* other = o->get_component<explosive_barrel>();
        if (other && other != this && within(*o, centre, blast_radius)) other->catch_fire();
    }
    return struck;
}

void explosive_barrel::catch_fire() {
    if (exploded || chained) return;
    chained = true;
    invoke(msg::explode, chain_delay);
}

FH_REGISTER_COMPONENT(explosive_barrel);

}  // namespace fh
