/*
 * Moves the object towards its target's current position each frame while turning it, and destroys
 * it on arrival. A target must be set, through the bound field or get_enemy_obj, before the first
 * update, because an update without one destroys the object.
 */
#include "level/hint_mover.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace fh {

namespace {
constexpr float spin_degrees_per_second = 100;
constexpr float arrival_distance = 0.00001f;
}  // namespace

void hint_mover::bind(Binding<hint_mover>& b) {
    b.field("enemy_player", &hint_mover::enemy_player).field("speed", &hint_mover::speed);
    b.op<&hint_mover::get_enemy_obj>("get_enemy_obj");
}

void hint_mover::get_enemy_obj(GameObject* enemy_to_reach) { enemy_player = enemy_to_reach; }

void hint_mover::update() {
    GameObject* target = enemy_player.get();
    if (!target) {
        world().destroy(game_object());
        return;
    }
    Transform& self = transform();
    // Read anew each frame, so a target that moves is still followed.
    const vec3 goal = target->transform().position();
    self.set_position(move_towards(self.position(), goal, speed * time().delta));
    self.rotate(vec3{spin_degrees_per_second * time().delta, 0, 0});
    if (distance(self.position(), goal) < arrival_distance) world().destroy(game_object());
}

FH_REGISTER_COMPONENT(hint_mover);

}  // namespace fh
