#pragma once
// The physics of one runtime: owns the simulation, steps it at the fixed rate, keeps bodies and
// transforms in step both ways, answers ray and overlap queries and reports contacts that began.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/physics/raycast_hit.h"

namespace fh {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::physics;
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    vec3 gravity() const;
    void set_gravity(vec3 g);

    // Whether colliders on these two layers touch at all (all pairs do by default).
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    static constexpr float no_limit = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within max_distance on a layer in layer_mask.
    std::optional<RaycastHit> raycast(vec3 origin, vec3 direction, float max_distance = no_limit,
                                      std::uint32_t layer_mask = all_layers,
                                      QueryTriggers triggers = QueryTriggers::Hit);
    // Every collider on the ray (one hit each), nearest first.
    std::vector<RaycastHit> raycast_all(vec3 origin, vec3 direction, float max_distance = no_limit,
                                        std::uint32_t layer_mask = all_layers,
                                        QueryTriggers triggers = QueryTriggers::Hit);
    // Colliders touching the box (half extents, rotated), each once.
    std::vector<Collider*> overlap_box(vec3 center, vec3 half_extents, quat rotation = identity_rotation,
                                       std::uint32_t layer_mask = all_layers,
                                       QueryTriggers triggers = QueryTriggers::Hit);
    std::vector<Collider*> overlap_sphere(vec3 center, float radius, std::uint32_t layer_mask = all_layers,
                                          QueryTriggers triggers = QueryTriggers::Hit);

    // Brings the simulation up to date with moved transforms and changed colliders. Queries and
    // steps do it themselves; it costs nothing when nothing changed.
    void sync_transforms();

    void on_fixed_step(float dt) override;
    void on_contacts() override;

    // Colliders and rigid bodies report in and out through these.
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void collider_changed(Collider& c);
    void add_body(Rigidbody& b);
    void remove_body(Rigidbody& b);
    void body_changed(Rigidbody& b);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
