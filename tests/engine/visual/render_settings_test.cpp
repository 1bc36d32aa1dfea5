/*
 * Checks that a level's lighting component copies its values into the world's live render settings
 * when its object is enabled, and that later changes to the live values do not flow back.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/visual/render_settings.h"
#include "engine/visual/scene_render_settings.h"

namespace fh {
namespace {

TEST(RenderSettings, LevelSettingsApplyWhenEnabled) {
    World world;
    GameObject& level = world.create_object("lighting");
    // Kept inactive while the fields are filled in, since enabling is what applies them.
    level.set_active(false);
    auto& scene = level.add_component<SceneRenderSettings>();
    scene.fog = true;
    scene.fog_mode = FogMode::Linear;
    scene.fog_start = 10;
    scene.fog_end = 110;
    scene.fog_color = {0.2f, 0.3f, 0.4f, 1};
    scene.skybox = "sky_dusk";

    auto& settings = world.system<RenderSettings>();
    EXPECT_FALSE(settings.fog);
    level.set_active(true);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fog_color, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(settings.skybox, "sky_dusk");
    // Linear fog fades from 10 to 110, so at 60 visibility is (110 - 60) / (110 - 10) = 0.5.
    EXPECT_FLOAT_EQ(settings.fog_visibility(60), 0.5f);

    // Code may change the live values; the level's own copy is untouched.
    settings.ambient_light = {1, 0, 0, 1};
    EXPECT_EQ(scene.ambient_light, RenderEnvironment().ambient_light);
    settings.reset();
    EXPECT_FALSE(settings.fog);
}

}  // namespace
}  // namespace fh
