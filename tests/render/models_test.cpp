/*
 * Loads the JSON models one by one into a World of their own, measures the bounds of their mesh
 * parts, places a camera by that size and renders one small frame. Material names are looked up on
 * the way, and the frame is judged by how many pixels are not black.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/camera.h"
#include "engine/scene/assets.h"
#include "engine/scene/template_cache.h"
#include "engine/visual/light.h"
#include "engine/visual/material_library.h"
#include "engine/visual/mesh_renderer.h"
#include "render_fixture.h"

using namespace fh;

// Every model in data/models loads, names only materials the game's catalogue defines (an
// unknown name would quietly draw white), and shows in a view framed on it.
TEST(Models, EachLoadsWithItsMaterialsAndDrawsSomething) {
    // Has to stand in the test body itself, since GTEST_SKIP returns from the function it is used
    // in.
    FH_NEED_DISPLAY();
    const std::filesystem::path folder = Assets::default_root() / "models";
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(name);
        ++models;
        // A new world per model keeps earlier models, cameras and lights out of the picture.
        World world;
        world.system<Screen>().set_size(160, 120);
        GameObject& model = world.instantiate(*world.system<TemplateCache>().load("models/" + name));

        std::vector<MeshRenderer*> parts;
        model.get_components_in_children(parts);
        ASSERT_GE(parts.size(), 3u);
        // Starts inside out, so that the first corner replaces both limits.
        vec3 lo(1e9f), hi(-1e9f);
        for (MeshRenderer* r : parts) {
            EXPECT_NE(world.system<MaterialLibrary>().find(r->material_name), nullptr) << r->game_object().path();
            const Mesh& m = r->mesh();
            for (vec3 corner : {m.bounds_min, m.bounds_max}) {
                const vec3 p = r->transform().transform_point(corner);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }

        GameObject& eye = world.create_object("camera");
        eye.set_tag(Name("MainCamera"));
        const vec3 centre = (lo + hi) * 0.5f;
        const float extent = glm::length(hi - lo);
        // The eye ends up about 1.16 diagonals from the centre, which is outside the bounds
        // whatever the model's size.
        eye.transform().set_position(centre + vec3(extent * 0.3f, extent * 0.2f, -extent * 1.1f));
        eye.transform().look_at(centre);
        Camera& camera = eye.add_component<Camera>();
        camera.clear = CameraClear::SolidColor;
        // On black, a pixel with some colour in it must belong to the model.
        camera.background_color = {0, 0, 0, 1};
        world.create_object("sun").add_component<Light>();

        SceneRenderer renderer(world);
        renderer.render();
        const FrameImage image = renderer.read_frame();
        int covered = 0;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4)
            covered += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 0;
        // At 160 by 120 pixels the limit is 19200 / 60 = 320.
        EXPECT_GT(covered, image.width * image.height / 60);
    }
    // Keeps an empty folder from passing.
    EXPECT_GE(models, 9);
}
