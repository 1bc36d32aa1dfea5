#pragma once
// Navigation meshes baked ahead of time. A baked file holds one Detour tile exactly as Detour
// writes it, behind a small header with the fingerprint of the geometry and settings it was
// built from. Files are named by that fingerprint, so a level whose geometry changed finds no
// file and builds its mesh (slowly) until it is baked again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fh {

struct NavBuildSettings;

struct BakedNavMesh {
    std::uint64_t fingerprint = 0;
    float height_bias = 0;
    std::vector<unsigned char> tile;  // Detour tile data
};

// Of the exact bits of the triangles and the settings: equal inputs, equal fingerprints.
std::uint64_t nav_fingerprint(const std::vector<vec3>& triangles, const NavBuildSettings& settings);
// "<16 hex digits>.nav"
std::string baked_nav_file_name(std::uint64_t fingerprint);

bool write_baked_nav_mesh(const std::filesystem::path& file, const BakedNavMesh& mesh);
// nullopt, with the reason in `problem`, when the file is missing, short or not ours.
std::optional<BakedNavMesh> read_baked_nav_mesh(const std::filesystem::path& file, std::string& problem);

}  // namespace fh
