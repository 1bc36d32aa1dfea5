/*
 * Applies one lighting set to the world's shared render environment each time the component is
 * enabled. on_enable turns the suns of the sets off, asks chosen_set for an index, turns that
 * set's sun on, then writes the skybox name, ambient light and fog colour. apply_sky runs last and
 * overlays values read from the sky material.
 */
#include "effects/time_of_day.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/visual/light.h"
#include "engine/visual/material_library.h"
#include "engine/visual/render_settings.h"
#include "level/game_manager.h"

namespace fh {

namespace {
constexpr int levels_in_set_numl = 3;

// Divides all four channels, so a stored 51 becomes 0.2 and 255 becomes 1.
Color from_bytes(vec4 c) { return c / 255.f; }

// Switches just the Light when the object has one, so the object itself stays active; an object
// without a Light is switched whole. A set with no sun is skipped.
void switch_sun(const TimeProperties& set, bool on) {
    GameObject* sun = set.DirectionalLight.get();
    if (!sun) return;
    if (Light* light = sun->get_component<Light>()) light->set_enabled(on);
    else sun->set_active(on);
}
}  // namespace

void TimeProperties::bind(FieldList<TimeProperties>& f) {
    f.field("Skybox", &TimeProperties::Skybox)
        .field("AmbientColor", &TimeProperties::AmbientColor)
        .field("FogColor", &TimeProperties::FogColor)
        .field("DirectionalLight", &TimeProperties::DirectionalLight);
}

void TimeOfDay::bind(Binding<TimeOfDay>& b) {
    b.field("TimeDetails", &TimeOfDay::TimeDetails).field("numl", &TimeOfDay::numl).range(0, 64);
}

// Must not be called with TimeDetails empty, since the fallback index 0 needs an entry. At level 3
// with numl 5 and four sets, 5 is not below 4, so the first set is used.
int TimeOfDay::chosen_set() {
    const int count = static_cast<int>(TimeDetails.size());
    if (GameManager::level_no <= levels_in_set_numl) {
        if (numl < count) return numl;
        log_line("TimeOfDay set " + std::to_string(numl) + " is missing; using the first");
        return 0;
    }
    return random().range_int(0, count);
}

void TimeOfDay::on_enable() {
    if (TimeDetails.empty()) return;
    // Sets may name the same sun, so the off pass has to finish before the chosen one goes on; the
    // other order could leave a shared sun dark.
    for (const TimeProperties& set : TimeDetails) switch_sun(set, false);
    const TimeProperties& set = TimeDetails[chosen_set()];
    switch_sun(set, true);
    RenderEnvironment& env = world().system<RenderSettings>().environment();
    env.skybox = set.Skybox;
    env.ambient_light = from_bytes(set.AmbientColor);
    env.fog_color = from_bytes(set.FogColor);
    apply_sky(env, set.Skybox);
}

// Our sky is a dome drawn from a few values: a skybox material gives its gradient, the sun's
// disc, the clouds, the ground's share of the ambient light, the shadows' depth and how thick
// the air is in this light. A value the material leaves out keeps the scene's own.
void TimeOfDay::apply_sky(RenderEnvironment& env, const std::string& skybox) {
    if (skybox.empty()) return;
    const std::shared_ptr<Material> sky = world().system<MaterialLibrary>().find(skybox);
    if (!sky) {
        log_line("TimeOfDay: no sky material " + skybox);
        return;
    }
    env.sky_top = sky->get_color("_SkyTop", env.sky_top);
    env.sky_horizon = sky->get_color("_SkyHorizon", env.sky_horizon);
    env.sky_ground = sky->get_color("_SkyGround", env.sky_ground);
    env.ambient_ground = sky->get_color("_AmbientGround", env.ambient_ground);
    env.cloud_color = sky->get_color("_CloudColor", env.cloud_color);
    env.cloud_cover = std::clamp(sky->get_float("_CloudCover", env.cloud_cover), 0.f, 1.f);
    env.sun_size = std::clamp(sky->get_float("_SunSize", env.sun_size), 0.f, 20.f);
    env.shadow_strength = std::clamp(sky->get_float("_ShadowStrength", env.shadow_strength), 0.f, 1.f);
    if (sky->has_float("_FogDensity")) env.fog_density = std::max(sky->get_float("_FogDensity"), 0.f);
}

FH_REGISTER_COMPONENT(TimeOfDay);

}  // namespace fh
