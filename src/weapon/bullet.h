#pragma once
// The visible projectile of a bullet-time shot: flies straight to the point the fire ray hit,
// spinning its visual part, and delivers the hit to the creature when it arrives there or
// touches the creature first. It never removes itself; the bullet-time camera does.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_static.h"

namespace fh {

class Collider;

class Bullet : public Component {
public:
    // ---- configuration ----
    ObjectRef bullet_mesh;      // the visible body, hidden on the hit
    std::string death;          // hit sound
    ObjectRef visualTransform;  // the part that spins in flight

    // ---- state ----
    // A bullet was fired in this level; creatures hold still while it is set.
    static inline ProcessStatic<bool> is_golden_bullet{false};
    ObjectRef hitTransform;  // the collider the fire ray hit
    bool isEnemyShot = false;
    float shootingForce = 0;  // world units per second of game time
    vec3 direction{0};
    vec3 hitPoint{0};

    static void bind(Binding<Bullet>& b);

    void awake();
    void update();
    void on_trigger_enter(Collider& other);

    void Launch(float force, Transform& hit, vec3 point);
    float GetBulletSpeed() const { return shootingForce; }
    void SetBulletSpeed(int speed) { shootingForce = static_cast<float>(speed); }
    GameObject* GetHitEnemyTransform() const { return hitTransform.get(); }
    void off();

    // Delivers the hit at once if the bullet has not yet: a film that ends before the bullet
    // arrives must not lose the shot.
    void land();

private:
    void check_arrival();
    void shoot_enemy();
    void play_death();
};

}  // namespace fh
