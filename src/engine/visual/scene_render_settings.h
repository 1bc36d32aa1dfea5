#pragma once
// A level's fog, ambient light and sky, set from its scene file; applied to the runtime's
// RenderSettings when the component is enabled (and by the "apply" operation).
#include "engine/core/component.h"
#include "engine/visual/render_environment.h"

namespace fh {

class SceneRenderSettings : public Component, public RenderEnvironment {
public:
    static void bind(Binding<SceneRenderSettings>& b);
    void on_enable() { apply(); }
    void apply();
};

}  // namespace fh
