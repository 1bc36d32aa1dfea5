/*
 * Launches the golden bullet by sending messages to its own object: the fire sound on enable, then
 * the movement and the moving sound in start. The barrel and the muzzle flash are unparented
 * first, so they stay where the shot was fired, and each is destroyed after its own delay.
 */
#include "weapon/golden_bullet_starter.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "level/game_names.h"

namespace fh {

namespace {

constexpr float muzzle_seconds = 1;
constexpr float barrel_seconds = 0.5f;

// Unparents the object and returns it, or returns null when there is none.
GameObject* left_behind(const ObjectRef& ref) {
    GameObject* o = ref.get();
    if (o) o->transform().set_parent(nullptr);
    return o;
}

}  // namespace

void golden_bullet_starter::bind(Binding<golden_bullet_starter>& b) {
    b.field("barrel_obj", &golden_bullet_starter::barrel_obj)
        .field("muzzle", &golden_bullet_starter::muzzle)
        .field("start", &golden_bullet_starter::start_pos)
        .field("end", &golden_bullet_starter::end_pos)
        .field("speed", &golden_bullet_starter::speed);
}

void golden_bullet_starter::on_enable() { game_object().send_message(msg::play_fire_sound); }

void golden_bullet_starter::start() {
    GameObject* barrel = left_behind(barrel_obj);
    GameObject* flash = left_behind(muzzle);
    // Set before the first update, so update() returns at once and does not compete with
    // start_moving for the bullet's position.
    reached = true;
    if (flash) {
        flash->set_active(true);
        world().destroy(*flash, muzzle_seconds);
    }
    game_object().send_message(msg::start_moving);
    if (barrel) world().destroy(*barrel, barrel_seconds);
    game_object().send_message(msg::play_moving_sound);
}

void golden_bullet_starter::update() {
    if (reached) return;
    transform().set_position(move_towards(transform().position(), end_pos, speed * time().delta));
    reached = distance(transform().position(), end_pos) < 0.00001f;
}

FH_REGISTER_COMPONENT(golden_bullet_starter);

}  // namespace fh
