/*
 * Gives the world's Navigation a mesh made for this component's agent measurements, read from a
 * baked file or built from collected triangles. build() hashes the triangles and settings into a
 * fingerprint, which names the file and is compared with the one stored in it. When load_baked()
 * returns false, build() goes on to build from the same triangles.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/assets.h"

namespace fh {

FH_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::bind(Binding<NavMeshSurface>& b) {
    b.field("agent_radius", &NavMeshSurface::agent_radius).range(0, 100);
    b.field("agent_height", &NavMeshSurface::agent_height).range(0.01, 100);
    b.field("max_climb", &NavMeshSurface::max_climb).range(0, 100);
    b.field("max_slope", &NavMeshSurface::max_slope).range(0, 90);
    b.field("cell_size", &NavMeshSurface::cell_size).range(0.01, 100);
    b.field("layer_mask", &NavMeshSurface::layer_mask);
    b.field("build_on_start", &NavMeshSurface::build_on_start);
    b.field("baked_folder", &NavMeshSurface::baked_folder);
    b.op<&NavMeshSurface::build>("build");
}

void NavMeshSurface::start() {
    if (build_on_start) build();
}

bool NavMeshSurface::build() {
    NavBuildSettings s;
    s.agent_radius = agent_radius;
    s.agent_height = agent_height;
    s.max_climb = max_climb;
    s.max_slope = max_slope;
    s.cell_size = cell_size;
    s.layer_mask = static_cast<std::uint32_t>(layer_mask);
    Navigation& nav = world().system<Navigation>();
    const Assets* assets = world().find_system<Assets>();
    // Without a folder or an Assets system there is no file to look for, so this is a plain build.
    if (baked_folder.empty() || !assets) return nav.build(s);

    const std::vector<vec3> triangles = nav.collect_triangles(s);
    const std::uint64_t fingerprint = nav_fingerprint(triangles, s);
    const auto file = assets->resolve(baked_folder + "/" + baked_nav_file_name(fingerprint));
    // A baking run builds afresh, so every file it leaves was made from the data as it is now.
    if (file && !nav.bake_on_build && load_baked(*file, fingerprint, s)) return true;
    if (!nav.build_from_triangles(triangles, s)) return false;
    // A failed write is only logged: the mesh is already installed, so build() still succeeds. For
    // the same reason baked() is not null here.
    if (nav.bake_on_build && file && !write_baked_nav_mesh(*file, *nav.baked()))
        log_line("navigation: cannot write the baked mesh " + file->string());
    return true;
}

bool NavMeshSurface::load_baked(const std::filesystem::path& file, std::uint64_t fingerprint,
                                const NavBuildSettings& s) {
    std::string problem;
    const auto baked = read_baked_nav_mesh(file, problem);
    if (baked && baked->fingerprint == fingerprint && world().system<Navigation>().load_baked(*baked, s))
        return true;
    // An empty problem means the file was read, but its fingerprint differs or Navigation did not
    // take the tile.
    log_line("navigation: " + (problem.empty() ? file.string() + " does not fit this geometry" : problem) +
             "; building the mesh");
    return false;
}

}  // namespace fh
