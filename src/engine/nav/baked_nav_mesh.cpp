/*
 * Stores one navigation mesh tile per file behind a fixed header, and computes the hash that names
 * the file. The same settings and triangles lead to the same name, so a caller can look up a mesh
 * without opening others. The reader checks the header before it allocates the tile, then checks
 * that the length fits exactly.
 */
#include "engine/nav/baked_nav_mesh.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/nav/navigation.h"

namespace fh {

namespace {

constexpr char magic[4] = {'F', 'H', 'N', 'V'};
constexpr std::uint32_t format_version = 1;
// A tile larger than this is not a level's mesh; refuse it rather than allocate it.
constexpr std::uint32_t max_tile_bytes = 64u << 20;

// Written as raw memory, so field order, sizes and byte order are the file format. A change here
// needs a new format_version, which also changes every fingerprint.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint64_t fingerprint;
    float height_bias;
    std::uint32_t tile_bytes;
};

// FNV-1a over raw bytes.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's bytes, so T must have no padding; 0.0 and -0.0 count as different.
    template <class T> void add(const T& v) { add(&v, sizeof v); }
};

}  // namespace

std::uint64_t nav_fingerprint(const std::vector<vec3>& triangles, const NavBuildSettings& s) {
    Fnv f;
    f.add(format_version);
    f.add(s.agent_radius);
    f.add(s.agent_height);
    f.add(s.max_climb);
    f.add(s.max_slope);
    f.add(s.cell_size);
    f.add(s.layer_mask);
    // The order of the triangles matters too: the same geometry listed differently gets another
    // fingerprint.
    if (!triangles.empty()) f.add(triangles.data(), triangles.size() * sizeof(vec3));
    return f.h;
}

std::string baked_nav_file_name(std::uint64_t fingerprint) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(fingerprint));
    return name;
}

bool write_baked_nav_mesh(const std::filesystem::path& file, const BakedNavMesh& mesh) {
    Header h{};
    std::memcpy(h.magic, magic, sizeof magic);
    h.version = format_version;
    h.fingerprint = mesh.fingerprint;
    h.height_bias = mesh.height_bias;
    h.tile_bytes = static_cast<std::uint32_t>(mesh.tile.size());
    std::error_code ec;
    // The error is not looked at: if the folder is missing, opening the file fails and the final
    // check reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(mesh.tile.data()), static_cast<std::streamsize>(mesh.tile.size()));
    // A failed stream ignores later writes, so this one test covers open, both writes and the
    // flush.
    return static_cast<bool>(out.flush());
}

std::optional<BakedNavMesh> read_baked_nav_mesh(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "no baked mesh " + file.string();
        return std::nullopt;
    }
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, magic, sizeof magic) != 0 ||
        h.version != format_version || h.tile_bytes == 0 || h.tile_bytes > max_tile_bytes) {
        problem = file.string() + " is not a baked mesh of this version";
        return std::nullopt;
    }
    BakedNavMesh mesh{h.fingerprint, h.height_bias, std::vector<unsigned char>(h.tile_bytes)};
    // Reading one byte past the tile must hit the end of the file. The fingerprint is returned as
    // stored, not compared with the file name.
    if (!in.read(reinterpret_cast<char*>(mesh.tile.data()), h.tile_bytes) || in.peek() != std::char_traits<char>::eof()) {
        problem = file.string() + " is cut short or too long";
        return std::nullopt;
    }
    return mesh;
}

}  // namespace fh
