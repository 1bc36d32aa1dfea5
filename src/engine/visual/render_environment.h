#pragma once
// The look of a whole scene: fog, ambient light (from the sky above, from the ground below),
// the sun's shadows and the sky dome (gradient, sun disc, clouds). RenderSettings holds the live values;
// a level's SceneRenderSettings component brings its own with the scene file.
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace fh {

// Scene data names the mode by name or by this number.
enum class FogMode { Linear, Exponential, ExponentialSquared };
FH_ENUM_NAMES(FogMode, "Linear", "Exponential", "ExponentialSquared");

struct RenderEnvironment {
    bool fog = false;
    Color fog_color{0.5f, 0.5f, 0.5f, 1};
    FogMode fog_mode = FogMode::ExponentialSquared;
    float fog_density = 0.01f;  // exponential modes
    float fog_start = 0;        // linear mode, world units from the camera
    float fog_end = 300;
    Color ambient_light{0.2f, 0.2f, 0.2f, 1};   // what the sky gives a surface facing up
    Color ambient_ground{0.12f, 0.11f, 0.1f, 1};  // what the ground gives a surface facing down
    float shadow_strength = 0.85f;  // 0: shadows show no darker than the sun's side; 1: ambient only
    std::string skybox;  // material name; when empty the sky colours are drawn as a gradient
    Color sky_top{0.35f, 0.55f, 0.85f, 1};
    Color sky_horizon{0.75f, 0.82f, 0.9f, 1};
    Color sky_ground{0.35f, 0.33f, 0.3f, 1};
    float sun_size = 1.6f;  // degrees across the sun's disc; 0 draws none
    float cloud_cover = 0.35f;  // 0 clear .. 1 overcast
    Color cloud_color{1, 1, 1, 1};

    // How much of a surface at `distance` shows through the fog: 1 clear, 0 fully fogged.
    float fog_visibility(float distance) const;
    // Beyond this distance the fog hides a surface entirely (less than one step of an 8-bit
    // channel shows through); infinite without fog.
    float fog_hidden_distance() const;

    // Shared by every owner of these values so the data names stay one list.
    template <class Owner>
    static void bind_fields(FieldList<Owner>& f);
    static void bind(FieldList<RenderEnvironment>& f) { bind_fields(f); }
};

template <class Owner>
void RenderEnvironment::bind_fields(FieldList<Owner>& f) {
    using E = RenderEnvironment;
    f.field("fog", static_cast<bool Owner::*>(&E::fog))
        .field("fog_color", static_cast<Color Owner::*>(&E::fog_color))
        .field("fog_mode", static_cast<FogMode Owner::*>(&E::fog_mode)).range(0, 2)
        .field("fog_density", static_cast<float Owner::*>(&E::fog_density)).range(0, 100)
        .field("fog_start", static_cast<float Owner::*>(&E::fog_start))
        .field("fog_end", static_cast<float Owner::*>(&E::fog_end))
        .field("ambient_light", static_cast<Color Owner::*>(&E::ambient_light))
        .field("ambient_ground", static_cast<Color Owner::*>(&E::ambient_ground))
        .field("shadow_strength", static_cast<float Owner::*>(&E::shadow_strength)).range(0, 1)
        .field("skybox", static_cast<std::string Owner::*>(&E::skybox))
        .field("sky_top", static_cast<Color Owner::*>(&E::sky_top))
        .field("sky_horizon", static_cast<Color Owner::*>(&E::sky_horizon))
        .field("sky_ground", static_cast<Color Owner::*>(&E::sky_ground))
        .field("sun_size", static_cast<float Owner::*>(&E::sun_size)).range(0, 20)
        .field("cloud_cover", static_cast<float Owner::*>(&E::cloud_cover)).range(0, 1)
        .field("cloud_color", static_cast<Color Owner::*>(&E::cloud_color));
}

}  // namespace fh
