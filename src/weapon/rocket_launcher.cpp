/*
 * Fires rockets from the main camera and keeps their count on show. Start fills the HUD's
 * remaining count from the spawner's budget; the fire_rocket message then checks the conditions,
 * finds an aim point and a vehicle to lock, spawns the rocket and takes one off. The count lives
 * in the HUD object, so both the firing test and the label read it from there.
 */
#include "weapon/rocket_launcher.h"

#include <cmath>

#include "creatures/creature_links.h"
#include "creatures/enemy_spawner.h"
#include "creatures/enemy_vehicle.h"
#include "engine/camera/camera.h"
#include "engine/core/trace.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object_template.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "level/in_game_gui.h"
#include "level/player_damage_controller.h"
#include "weapon/rocket.h"

namespace fh {

namespace {

constexpr float lock_range = 2000;
// Leaves out the same layer as the rocket's own flight, so the aim point is not set on an object
// of that layer, which the rocket would pass through.
constexpr std::uint32_t aim_mask = ~layer_bit(layer::shot_through);

bool level_has_waves(World& world) {
    const auto* spawner = component_on_tagged<enemy_spawner>(world, tag::enemy_spawner);
    // Level 0 counts as level 1. The list is indexed by the level number itself, so level 3 needs
    // at least four entries; a shorter list means no waves.
    const int level = GameManager::level_no == 0 ? 1 : GameManager::level_no.value();
    return spawner && level < static_cast<int>(spawner->number_of_waves.size()) &&
           spawner->number_of_waves[static_cast<std::size_t>(level)] > 0;
}

}  // namespace

// The vehicle nearest the crosshair within the lock cone: a player need not hold a small
// helicopter exactly in the middle.
ObjectRef rocket_launcher::vehicle_in_sights(vec3 eye, vec3 view) const {
    // Cosines are compared instead of angles, so larger means nearer the crosshair. The default
    // cone of 4 degrees gives about 0.9976; best starts there and rises with each vehicle
    // accepted. This holds only while view is a unit vector.
    const float cos_cone = std::cos(glm::radians(lock_cone));
    float best = cos_cone;
    ObjectRef locked;
    for (GameObject* o : world().find_all_with_tag(tag::vehicle)) {
        const auto* vehicle = o->get_component<enemy_vehicle>();
        if (!vehicle || vehicle->destroyed) continue;
        const vec3 to = vehicle->aim_point() - eye;
        const float length = glm::length(to);
        // Skips a vehicle too close to give a direction, before the division by its length.
        if (length < 1e-3f || length > lock_range) continue;
        const float facing = glm::dot(to / length, view);
        if (facing >= best) {
            best = facing;
            locked = o->ref();
        }
    }
    return locked;
}

void rocket_launcher::bind(Binding<rocket_launcher>& b) {
    b.field("rocket_prefab", &rocket_launcher::rocket_prefab)
        .field("launch_offset", &rocket_launcher::launch_offset)
        .field("rocket_count_text", &rocket_launcher::rocket_count_text)
        .field("rocket_button", &rocket_launcher::rocket_button)
        .field("reload_time", &rocket_launcher::reload_time)
        .field("lock_cone", &rocket_launcher::lock_cone);
    b.op<&rocket_launcher::fire_rocket>("fire_rocket");
}

void rocket_launcher::start() {
    gui = component_on_tagged<InGameGUI>(world(), tag::ingamegui);
    // Must come before show_count below, which reads this value back for the label.
    if (InGameGUI* hud = gui.get()) hud->rocket_remaining = enemy_spawner::max_rockets;
    // The button and its count show only where there are vehicles to fire at and rockets to
    // fire; once shown they stay, the count falling to 0.
    const bool armed = level_has_waves(world()) && enemy_spawner::max_rockets > 0;
    set_shown(rocket_button, armed);
    if (Text* count = rocket_count_text.get()) count->game_object().set_active(armed);
    show_count();
}

// The level's end saves what is left, once, whichever way it ended.
void rocket_launcher::update() {
    InGameGUI* hud = gui.get();
    if (saved || !hud || !hud->is_game_ended) return;
    saved = true;
    hud->check_for_rockets();
}

bool rocket_launcher::can_fire_now() const {
    const InGameGUI* hud = gui.get();
    // Since last_fired starts at -1000, the reload time does not hold back the first shot. A time
    // scale of 0 blocks firing altogether.
    return hud && hud->rocket_remaining > 0 && hud->can_fire && hud->Mode == 0 && !hud->is_game_ended &&
           player_alive() &&
           time().scale > 0 && time().now - last_fired >= reload_time && rocket_prefab;
}

// Between the player's death and the result the HUD is still up; the dead fire nothing.
bool rocket_launcher::player_alive() const {
    const GameObject* p = world().find_with_tag(tag::Player);
    const auto* health = p ? p->get_component<player_damage_controller>() : nullptr;
    // With no player found, or a player without a damage controller, the answer is alive, so
    // neither blocks firing.
    return !health || !health->is_player_dead;
}

void rocket_launcher::fire_rocket() {
    if (!can_fire_now()) return;
    Camera* cam = Camera::main(world());
    if (!cam) return;
    const Ray ray = cam->viewport_point_to_ray(vec2(0.5f, 0.5f));
    // With nothing hit, the aim point lies 2000 units out, where the sideways launch offset hardly
    // bends the flight from the view.
    vec3 aim = ray.origin + ray.direction * lock_range;
    if (auto hit = world().system<PhysicsWorld>().raycast(ray.origin, ray.direction, lock_range, aim_mask))
        aim = hit->point;
    const ObjectRef locked = vehicle_in_sights(ray.origin, ray.direction);
    const Transform& view = cam->transform();
    const vec3 from = view.transform_point(launch_offset);
    GameObject& shot = world().instantiate(*rocket_prefab, from, view.rotation());
    // The heading runs from the launch point to the aim point, not along the view. With the
    // default offset and a hit 10 units straight ahead of the camera, it is (-0.4, 0.1, 9) in the
    // camera's frame, so the rocket closes in on the crosshair.
    if (auto* flight = shot.get_component<rocket>()) flight->launch(aim - from, locked);
    last_fired = time().now;
    // The HUD is used without a test here because can_fire_now has already refused a missing one.
    gui->rocket_remaining -= 1;
    trace(world(), "rocket", {{"locked", locked ? TraceValue(locked.get()->path()) : TraceValue(nullptr)}});
    show_count();
}

void rocket_launcher::show_count() {
    const InGameGUI* hud = gui.get();
    const int left = hud ? hud->rocket_remaining : 0;
    if (Text* label = rocket_count_text.get()) label->set_text(std::to_string(left));
    trace(world(), "hud", {{"field", std::string("rockets")}, {"value", std::int64_t{left}}});
}

FH_REGISTER_COMPONENT(rocket_launcher);

}  // namespace fh
