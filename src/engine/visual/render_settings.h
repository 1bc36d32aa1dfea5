#pragma once
// The scene-wide render values of a runtime (fog, ambient light, sky), read by the renderer
// each frame and written by levels: `world.system<RenderSettings>().fog_color = ...`.
#include "engine/core/world_system.h"
#include "engine/visual/render_environment.h"

namespace fh {

class RenderSettings : public WorldSystem, public RenderEnvironment {
public:
    explicit RenderSettings(World& world) : WorldSystem(world) {}

    RenderEnvironment& environment() { return *this; }
    const RenderEnvironment& environment() const { return *this; }
    // Back to the defaults, for a scene that brings no settings of its own.
    void reset() { environment() = RenderEnvironment(); }
};

}  // namespace fh
