#pragma once
// One answer of a ray cast.
#include <cstdint>

#include "engine/core/math.h"

namespace fh {

class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the collider's object
    // The "hit body": the object of the rigid body the collider belongs to (on its own object
    // or an ancestor), else the collider's own object.
    GameObject* body = nullptr;
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;
};

// Layer masks hold one bit per layer (GameObject::layer(), 0..31).
inline constexpr std::uint32_t all_layers = ~0u;
constexpr std::uint32_t layer_bit(int layer) { return 1u << (layer & 31); }

// Whether queries see trigger colliders.
enum class QueryTriggers { Hit, Ignore };

}  // namespace fh
