#pragma once
// What a component's on_collision_enter receives: the other side of a contact that just began.
#include "engine/core/math.h"

namespace fh {

class Collider;
class GameObject;

struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* object = nullptr;     // its object
    GameObject* body = nullptr;       // its rigid body's object, else its own object
    vec3 point{0};                    // a contact point, world space
    vec3 normal{0};                   // contact normal, pointing from the other side to this one
    vec3 relative_velocity{0};        // the other body's velocity relative to this one, just before contact
};

}  // namespace fh
