#include "app/creature_mask.h"

#include <cstdlib>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/scene_renderer.h"
#include "engine/visual/mesh_renderer.h"
#include "level/game_names.h"

namespace fh {

FrameImage creature_mask(World& world, SceneRenderer& renderer, const FrameImage& shot) {
    std::vector<MeshRenderer*> bodies;
    for (GameObject* root : world.find_all_with_tag(tag::enemy_soldier)) root->get_components_in_children(bodies);
    for (MeshRenderer* body : bodies) {
        // Still lit, so each body casts the same shadow as before; the glow of its own colour
        // outshines any light.
        Material& m = body->material();
        m.set_color(Color(1, 0, 1, 1));
        m.set_color("_EmissionColor", Color(1, 0, 1, 1));
        if (m.has_color("_TintColor")) m.set_color("_TintColor", Color(1, 0, 1, 1));
    }
    renderer.render();
    const FrameImage painted = renderer.read_frame();
    FrameImage mask = shot;
    if (painted.width != shot.width || painted.height != shot.height) return mask;
    for (std::size_t i = 0; i < mask.rgba.size(); i += 4) {
        int change = 0;
        for (int c = 0; c < 3; ++c) change += std::abs(int(painted.rgba[i + c]) - int(shot.rgba[i + c]));
        // Past the noise of anti-aliased edges shared by both frames.
        const unsigned char v = change > 24 ? 255 : 0;
        mask.rgba[i] = mask.rgba[i + 1] = mask.rgba[i + 2] = v;
        mask.rgba[i + 3] = 255;
    }
    return mask;
}

}  // namespace fh
