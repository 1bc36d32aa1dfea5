/*
 * Copies a component's own environment values over the world's shared render settings.
 */
#include "engine/visual/scene_render_settings.h"

#include "engine/core/world.h"
#include "engine/visual/render_settings.h"

namespace fh {

void SceneRenderSettings::bind(Binding<SceneRenderSettings>& b) {
    RenderEnvironment::bind_fields(b);
    b.op<&SceneRenderSettings::apply>("apply");
}

void SceneRenderSettings::apply() {
    // A copy, not a link: later field changes need another apply().
    world().system<RenderSettings>().environment() = static_cast<const RenderEnvironment&>(*this);
}

FH_REGISTER_COMPONENT(SceneRenderSettings);

}  // namespace fh
