#pragma once
// The navigation of one runtime: the walkable mesh built from the scene's static colliders, path
// queries on it, and the agents, which it moves in the late step of every frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/nav/baked_nav_mesh.h"

namespace fh {

class NavAgent;

struct NavBuildSettings {
    float agent_radius = 0.5f;
    float agent_height = 2;
    float max_climb = 0.4f;
    float max_slope = 45;  // degrees
    float cell_size = 0.25f;
    std::uint32_t layer_mask = ~0u;
};

class Navigation : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::navigation;
    explicit Navigation(World& world);
    ~Navigation() override;

    // Builds the mesh from the world-space triangles of every active, solid collider that does
    // not belong to a dynamic rigid body or a nav agent, on the mask's layers. False (and a log
    // line) when nothing walkable came out; the old mesh is dropped either way.
    bool build(const NavBuildSettings& settings = {});
    // Builds from given world-space triangles (three points each).
    bool build_from_triangles(const std::vector<vec3>& triangles, const NavBuildSettings& settings = {});
    // The world-space triangles a build with these settings would use.
    std::vector<vec3> collect_triangles(const NavBuildSettings& settings) const;
    // Takes a mesh baked earlier instead of building one; false (nothing changed) when its
    // data is not a Detour tile.
    bool load_baked(const BakedNavMesh& baked, const NavBuildSettings& settings);
    // The current mesh as it would be baked; null without a mesh.
    const BakedNavMesh* baked() const;
    bool loaded_from_bake() const { return loaded_from_bake_; }
    void clear();
    bool has_mesh() const;
    const NavBuildSettings& settings() const { return settings_; }
    // Counts builds, so agents notice that their places on the old mesh are gone.
    std::uint32_t generation() const { return generation_; }

    // The nearest point of the mesh within max_distance.
    std::optional<vec3> sample_position(vec3 point, float max_distance) const;
    // Corners of the path from one point to another (each snapped to the mesh), empty when none.
    // A target that cannot be reached gives the path to the nearest reachable point.
    std::vector<vec3> calculate_path(vec3 from, vec3 to) const;

    // ---- for agents ----
    // A mesh polygon near the point (0 when none) and the point snapped onto it.
    std::uint64_t nearest_poly(vec3 point, vec3 half_extents, vec3& snapped) const;
    // Path corners between two polygons into `corners`; false when there is none.
    bool find_corners(std::uint64_t from_poly, vec3 from, std::uint64_t to_poly, vec3 to,
                      std::vector<vec3>& corners) const;
    // Moves along the mesh surface from `from` towards `to`, sliding along edges; updates the
    // polygon and returns where it got, at the height of the surface.
    vec3 move_along(std::uint64_t& poly, vec3 from, vec3 to) const;

    void add_agent(NavAgent& agent);
    void remove_agent(NavAgent& agent);
    const std::vector<NavAgent*>& agents() const { return agents_; }

    void on_late_update() override;

private:
    struct Mesh;
    // Takes ownership of Detour tile data (allocated with dtAlloc).
    bool install(unsigned char* data, int size, float height_bias);
    std::unique_ptr<Mesh> mesh_;
    BakedNavMesh baked_;
    bool loaded_from_bake_ = false;
    NavBuildSettings settings_;
    std::uint32_t generation_ = 0;
    std::vector<NavAgent*> agents_;

public:
    // Set by a baking run: surfaces write every mesh they build next to the baked ones.
    bool bake_on_build = false;
};

}  // namespace fh
