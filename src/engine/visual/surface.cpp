/*
 * Tells effects what an object is made of: surface_of() takes the first enabled mesh renderer that
 * first_drawn() finds and reads colour and wood from its drawn material.
 */
#include "engine/visual/surface.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/visual/mesh_renderer.h"

namespace fh {
namespace {

MeshRenderer* first_drawn(GameObject& o, int depth) {
    if (MeshRenderer* r = o.get_component<MeshRenderer>(); r && r->enabled()) return r;
    // The root is depth 0, so the search reaches four levels of children and no deeper.
    if (depth >= 4) return nullptr;
    for (Transform* child : o.transform().children())
        if (MeshRenderer* r = first_drawn(child->game_object(), depth + 1)) return r;
    return nullptr;
}

}  // namespace

Surface surface_of(GameObject& object) {
    Surface s;
    MeshRenderer* r = first_drawn(object, 0);
    if (!r) return s;
    const Material& m = r->drawn_material();
    s.color = m.color();
    const std::string& name = m.name();
    s.wooden = name.find("wood") != std::string::npos || name.find("bark") != std::string::npos ||
               name.find("stump") != std::string::npos;
    return s;
}

}  // namespace fh
