#include "weapon/bullet.h"

#include "creatures/enemy_controller.h"
#include "creatures/enemy_damage.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "level/game_names.h"

namespace fh {

namespace {

constexpr float bullet_arrival_distance = 0.1f;
constexpr float bullet_spin_degrees_per_second = 1200;
constexpr float killing_damage = 10000;

void send_killing_hit(EnemyController& enemy) {
    GameObject& root = enemy.game_object();
    if (root.get_component<enemy_damage>()) root.send_message(msg::damage_is, killing_damage);
}

}  // namespace

void Bullet::bind(Binding<Bullet>& b) {
    b.field("bullet_mesh", &Bullet::bullet_mesh)
        .field("death", &Bullet::death)
        .field("visualTransform", &Bullet::visualTransform);
    b.op<&Bullet::GetBulletSpeed>("GetBulletSpeed")
        .op<&Bullet::SetBulletSpeed>("SetBulletSpeed")
        .op<&Bullet::off>("off");
}

void Bullet::awake() { is_golden_bullet = true; }

void Bullet::Launch(float force, Transform& hit, vec3 point) {
    const vec3 to = point - transform().position();
    const float length = glm::length(to);
    // A hit point practically at the muzzle gives a zero direction, since dividing by a length
    // near 0 would not give a usable unit vector. The bullet then stays where it is and already
    // counts as arrived.
    direction = length < 0.00001f ? vec3(0) : to / length;
    shootingForce = force;
    hitTransform = hit.game_object().ref();
    hitPoint = point;
    isEnemyShot = false;
}

void Bullet::update() {
    const float dt = time().delta;
    const float step = shootingForce * dt;
    // A frame's flight is longer than the arrival distance: a bullet that would pass its point
    // in this frame stops on it, or it flies on through the target and never lands.
    if (!isEnemyShot && direction != vec3(0) && distance(transform().position(), hitPoint) <= step)
        transform().set_position(hitPoint);
    else
        transform().translate(direction * step, Space::World);
    if (GameObject* visual = visualTransform.get()) visual->transform().rotate(vec3(0, 0, dt * bullet_spin_degrees_per_second));
    check_arrival();
}

// Repeats while the bullet stays near the point, so a creature that appears above the hit
// collider later is still found.
void Bullet::check_arrival() {
    if (isEnemyShot || distance(transform().position(), hitPoint) > bullet_arrival_distance) return;
    land();
}

void Bullet::land() {
    if (isEnemyShot) return;
    GameObject* hit = hitTransform.get();
    EnemyController* enemy = hit ? hit->get_component_in_parent<EnemyController>() : nullptr;
    if (!enemy) return;
    play_death();
    shoot_enemy();
    send_killing_hit(*enemy);
}

// Every new touch of a live enemy delivers again; a dead creature ignores further hits.
void Bullet::on_trigger_enter(Collider& other) {
    // The touched collider may sit on a child of the creature, so the tag and the controller are
    // read from the root of its hierarchy.
    GameObject& root = other.game_object().transform().root().game_object();
    if (!root.compare_tag(tag::enemy_soldier)) return;
    EnemyController* enemy = root.get_component<EnemyController>();
    if (!enemy) return;
    play_death();
    send_killing_hit(*enemy);
    shoot_enemy();
}

void Bullet::shoot_enemy() {
    isEnemyShot = true;
    if (GameObject* body = bullet_mesh.get()) body->set_active(false);
}

void Bullet::play_death() {
    AudioSource* source = game_object().get_component<AudioSource>();
    if (source && !death.empty()) source->play_one_shot(death);
}

void Bullet::off() { game_object().set_active(false); }

FH_REGISTER_COMPONENT(Bullet);

}  // namespace fh
