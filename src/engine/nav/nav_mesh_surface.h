#pragma once
// Builds the navigation mesh of its world when it starts (or when told to) from the walkable
// static geometry, with these agent measurements. With `baked_folder` set it first looks there
// for a mesh baked from exactly this geometry and these settings, and loads it instead.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/component.h"

namespace fh {

struct NavBuildSettings;

class NavMeshSurface : public Component {
public:
    static void bind(Binding<NavMeshSurface>& b);

    float agent_radius = 0.5f;
    float agent_height = 2;
    float max_climb = 0.4f;
    float max_slope = 45;
    float cell_size = 0.25f;
    int layer_mask = -1;  // bit per layer, -1 for all
    bool build_on_start = true;
    std::string baked_folder;  // data-relative; empty: always build

    void start();
    bool build();

private:
    bool load_baked(const std::filesystem::path& file, std::uint64_t fingerprint, const NavBuildSettings& s);
};

}  // namespace fh
