/*
 * on_enable picks one set by level number, lights its sun alone, and writes its colours to the
 * world's shared render environment. apply_sky then takes the gradient from the skybox material;
 * if that is unnamed or not found, the earlier gradient stays.
 */
#include "effects/time_of_day.h"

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

// Scales each channel from 0..255 to 0..1: 255 becomes 1 and 51 becomes 0.2.
Color from_bytes(vec4 c) { return c / 255.f; }

void switch_sun(const TimeProperties& set, bool on) {
    GameObject* sun = set.DirectionalLight.get();
    if (!sun) return;
    // With a Light, only the light is switched and the object stays active; otherwise the whole
    // object is.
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

int TimeOfDay::chosen_set() {
    const int count = static_cast<int>(TimeDetails.size());
    // Levels up to 3 use numl. With two sets, numl 1 is accepted, while numl 2 is logged and falls
    // back to set 0.
    if (GameManager::level_no <= levels_in_set_numl) {
        if (numl < count) return numl;
        log_line("TimeOfDay set " + std::to_string(numl) + " is missing; using the first");
        return 0;
    }
    return random().range_int(0, count);
}

void TimeOfDay::on_enable() {
    // chosen_set needs at least one set, both for its fallback index 0 and for its random draw.
    if (TimeDetails.empty()) return;
    // All suns go off before the chosen one comes on, so a light shared by several sets still ends
    // up lit.
    for (const TimeProperties& set : TimeDetails) switch_sun(set, false);
    const TimeProperties& set = TimeDetails[chosen_set()];
    switch_sun(set, true);
    RenderEnvironment& env = world().system<RenderSettings>().environment();
    env.skybox = set.Skybox;
    env.ambient_light = from_bytes(set.AmbientColor);
    env.fog_color = from_bytes(set.FogColor);
    apply_sky(env, set.Skybox);
}

// Our sky is a gradient: a skybox material gives its three colours.
void TimeOfDay::apply_sky(RenderEnvironment& env, const std::string& skybox) {
    if (skybox.empty()) return;
    const std::shared_ptr<Material> sky = world().system<MaterialLibrary>().find(skybox);
    if (!sky) {
        log_line("TimeOfDay: no sky material " + skybox);
        return;
    }
    // Each present colour is passed as the fallback for a material that lacks that property.
    env.sky_top = sky->get_color("_SkyTop", env.sky_top);
    env.sky_horizon = sky->get_color("_SkyHorizon", env.sky_horizon);
    env.sky_ground = sky->get_color("_SkyGround", env.sky_ground);
}

FH_REGISTER_COMPONENT(TimeOfDay);

}  // namespace fh
