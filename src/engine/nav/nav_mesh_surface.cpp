#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/world.h"
#include "engine/nav/navigation.h"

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
    return world().system<Navigation>().build(s);
}

}  // namespace fh
