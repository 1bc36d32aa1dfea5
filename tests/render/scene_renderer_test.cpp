#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/camera/camera.h"
#include "engine/render/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/render_settings.h"
#include "render_fixture.h"

using namespace fh;
using test::pixel;

namespace {

struct SceneTest : test::RenderFixture {
    // The base class is built before these members, so the world is ready for make_camera().
    // camera_object has to stay declared ahead of camera, which looks its component up on it.
    GameObject& camera_object = make_camera();
    Camera& camera = *camera_object.get_component<Camera>();

    // With no rotation set, an object at x 0 and height 1.5 in front of the camera lands in the
    // middle of the frame.
    GameObject& make_camera() {
        GameObject& o = world.create_object("camera");
        o.set_tag(Name("MainCamera"));
        o.transform().set_position({0, 1.5f, -6});
        o.add_component<Camera>().field_of_view = 60;
        return o;
    }

    // Returns the renderer rather than the object, so a test can still change the shape's fields
    // or move it through its transform.
    MeshRenderer& mesh(const std::string& name, MeshShape shape, vec3 position, vec3 size, Color color) {
        GameObject& o = world.create_object(name);
        o.transform().set_position(position);
        auto& r = o.add_component<MeshRenderer>();
        r.shape = shape;
        r.size = size;
        r.material().set_color(color);
        return r;
    }

    // Finds the canvas by name, so the widgets of a test share one that is made on first use. The
    // constant pixel size keeps widget units equal to frame pixels.
    GameObject& canvas() {
        if (GameObject* c = world.find("Canvas")) return *c;
        GameObject& o = world.create_object("Canvas");
        o.add_component<Canvas>().scale_mode = CanvasScaleMode::ConstantPixelSize;
        o.add_component<RectTransform>();
        return o;
    }

    // A widget at a pixel rectangle from the bottom-left.
    template <class W>
    W& widget(const std::string& name, Rect r) {
        GameObject& o = world.create_object(name, &canvas().transform());
        auto& rect = o.add_component<RectTransform>();
        // With anchors and pivot in the parent's bottom-left corner, the position is the widget's
        // lower-left pixel and size_delta its full size: {10, 10, 40, 30} covers x 10 to 50 and y
        // 10 to 40.
        rect.anchor_min = rect.anchor_max = rect.pivot = vec2(0);
        rect.anchored_position = r.min();
        rect.size_delta = r.size();
        return o.add_component<W>();
    }

    // Pixels in a rectangle (bottom-left pixel coordinates) whose colour is far from `c`.
    static int differing(const FrameImage& image, Rect r, vec3 c) {
        int n = 0;
        // The upper limits are exclusive, so {250, 180, 50, 15} looks at 50 * 15 = 750 pixels. The
        // rectangle must lie inside the frame.
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (glm::length(pixel(image, x, y) - c) > 0.3f) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SceneTest, SmallSceneShowsSkyGroundBoxImageAndText) {
    RenderSettings& settings = world.system<RenderSettings>();
    // Blue above and white at the horizon differ in the red channel, which the gradient check
    // below relies on.
    settings.sky_top = {0, 0, 1, 1};
    settings.sky_horizon = {1, 1, 1, 1};
    world.create_object("sun").add_component<Light>();
    world.find("sun")->transform().set_euler_angles({50, 30, 0});
    mesh("ground", MeshShape::Box, {0, -0.1f, 0}, {20, 0.2f, 20}, {0.2f, 0.6f, 0.2f, 1});
    mesh("box", MeshShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    widget<Image>("badge", {10, 10, 40, 30}).color = {0, 0, 1, 1};
    widget<Image>("panel", {100, 180, 200, 50}).color = {0, 0, 0, 1};
    // Shares the black panel's rectangle, so a pixel there that is not black comes from the text.
    Text& text = widget<Text>("label", {100, 180, 200, 50});
    text.text = "Hello";
    text.font_size = 30;

    const FrameImage image = draw();
    // Stops here on a wrong size, because the pixel positions below are worked out from width and
    // height.
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);

    std::set<int> colours;
    // Takes one pixel in 97, about 792 of the 76800. As 97 does not divide the row length of 320,
    // the samples fall in changing columns.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4 * 97)
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    EXPECT_GT(colours.size(), 5u) << "the frame is blank";

    // Sky: bluer towards the top of the screen.
    const vec3 top = pixel(image, 5, height - 1), lower = pixel(image, 5, height * 3 / 5);
    EXPECT_GT(top.b, 0.8f);
    EXPECT_LT(top.r, lower.r - 0.1f) << "no gradient between the top and the horizon";

    // The box in the middle is red, lit; the ground below it green.
    const vec3 box = pixel(image, width / 2, height / 2 - 10);
    EXPECT_GT(box.r, 0.3f);
    // Compares channels instead of exact values, since lighting scales them: the material has 0.9
    // red against 0.1 green.
    EXPECT_LT(box.g, box.r * 0.5f);
    const vec3 ground = pixel(image, width / 2, 10);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // The UI image's exact colour at its place, and nothing of it outside.
    EXPECT_EQ(pixel(image, 30, 25), vec3(0, 0, 1));
    // Ten pixels to the right of the badge, which ends at x 50.
    EXPECT_NE(pixel(image, 60, 25), vec3(0, 0, 1));

    // The text: light pixels on the black panel, in its upper-left part.
    const int lit = differing(image, {100, 180, 200, 50}, vec3(0));
    EXPECT_GT(lit, 60);
    EXPECT_EQ(differing(image, {250, 180, 50, 15}, vec3(0)), 0) << "text outside its line";
}

TEST_F(SceneTest, CullingFogAndLayers) {
    MeshRenderer& box = mesh("box", MeshShape::Box, {0, 1.5f, 0}, {2, 2, 2}, {1, 1, 1, 1});
    const vec3 centre_lit = pixel(draw(), width / 2, height / 2);
    EXPECT_GT(centre_lit.r, 0.5f);

    // Behind the camera nothing is drawn where the box was.
    box.transform().set_position({0, 1.5f, -12});
    const vec3 behind = pixel(draw(), width / 2, height / 2);
    EXPECT_GT(glm::length(behind - centre_lit), 0.2f);

    // Dense fog turns the box the fog colour.
    box.transform().set_position({0, 1.5f, 30});
    RenderSettings& settings = world.system<RenderSettings>();
    settings.fog = true;
    settings.fog_mode = FogMode::Linear;
    settings.fog_start = 0;
    settings.fog_end = 10;
    settings.fog_color = {1, 0, 1, 1};
    EXPECT_EQ(pixel(draw(), width / 2, height / 2), vec3(1, 0, 1));
    EXPECT_EQ(renderer->stats().meshes, 0) << "what the fog hides entirely is not drawn";

    // A layer the camera leaves out is not drawn.
    settings.fog = false;
    box.transform().set_position({0, 1.5f, 0});
    box.game_object().set_layer(8);
    camera.culling_mask = ~(1 << 8);
    const vec3 hidden = pixel(draw(), width / 2, height / 2);
    EXPECT_GT(glm::length(hidden - centre_lit), 0.2f);
}

TEST_F(SceneTest, FilledImageShowsOnlyItsFraction) {
    Image& bar = widget<Image>("bar", {0, 0, 200, 20});
    bar.color = {1, 1, 0, 1};
    bar.image_type = ImageType::Filled;
    bar.fill_method = FillMethod::Horizontal;
    // A quarter of 200 pixels puts the edge at x 50; the samples at 45 and 55 lie five pixels to
    // either side of it.
    bar.set_fill_amount(0.25f);
    const FrameImage image = draw();
    EXPECT_EQ(pixel(image, 10, 10), vec3(1, 1, 0));
    EXPECT_EQ(pixel(image, 45, 10), vec3(1, 1, 0));
    EXPECT_NE(pixel(image, 55, 10), vec3(1, 1, 0));
    EXPECT_NE(pixel(image, 190, 10), vec3(1, 1, 0));
}

TEST_F(SceneTest, DrawnScopeSpriteDarkensAllButTheViewAndTints) {
    // A white sky gives the open part of the scope something bright to show.
    world.system<RenderSettings>().sky_horizon = {1, 1, 1, 1};
    // Covers x 40 to 280 and the full height, so its centre is (160, 120) and the reticle sample
    // is 60 pixels straight above it.
    Image& scope = widget<Image>("scope", {40, 0, 240, 240});
    scope.sprite = "scope";
    // Covers x 0 to 64 and y 150 to 214 with its centre at (32, 182). The samples use x 32, left
    // of where the scope begins.
    Image& cross = widget<Image>("crosshair", {0, 150, 64, 64});
    cross.sprite = "crosshair";
    cross.color = {1, 0, 0, 1};
    const FrameImage image = draw();
    EXPECT_EQ(pixel(image, 45, 5), vec3(0)) << "corner of the scope";
    EXPECT_GT(glm::length(pixel(image, 100, 100)), 0.5f) << "the view through it";
    EXPECT_EQ(pixel(image, 160, 120 + 60), vec3(0)) << "the reticle";
    EXPECT_EQ(pixel(image, 32, 160), vec3(1, 0, 0)) << "a crosshair bar takes the widget's colour";
    EXPECT_NE(pixel(image, 32, 182), vec3(1, 0, 0)) << "the crosshair's open centre";
}

TEST_F(SceneTest, AScopeThatKeepsItsAspectStaysRoundAndDarkToTheScreenEdges) {
    world.system<RenderSettings>().sky_horizon = {1, 1, 1, 1};
    Image& scope = widget<Image>("scope", {0, 0, float(width), float(height)});
    scope.sprite = "scope";
    scope.preserve_aspect = true;
    scope.extend_edges = true;
    const FrameImage image = draw();
    const int cx = width / 2, cy = height / 2, r = height / 2;
    // As far across as up: the glass is a circle, not an ellipse stretched to the screen.
    EXPECT_GT(glm::length(pixel(image, cx + r * 8 / 10, cy + 10)), 0.5f) << "the glass, sideways";
    EXPECT_GT(glm::length(pixel(image, cx + 10, cy + r * 8 / 10)), 0.5f) << "the glass, upwards";
    EXPECT_EQ(pixel(image, cx + r * 12 / 10, cy + 10), vec3(0)) << "beyond the ring sideways";
    EXPECT_EQ(pixel(image, 2, 2), vec3(0)) << "the surround reaches the screen's edge";
    EXPECT_EQ(pixel(image, width - 3, cy), vec3(0));
    EXPECT_EQ(renderer->stats().world_pixels, height * height) << "the world is drawn in the scope's square only";
}

// What the UI covers with opaque pictures is not drawn beneath: a full-screen panel leaves the
// world nothing to draw, one that lets something show through does not, and a picture with
// any see-through texel in it hides nothing.
TEST_F(SceneTest, TheWorldIsNotDrawnWhereOpaqueUiCoversIt) {
    mesh("box", MeshShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    Image& panel = widget<Image>("panel", {0, 0, float(width), float(height)});
    panel.color = {0.3f, 0.3f, 0.3f, 1};
    draw();
    EXPECT_EQ(renderer->stats().world_pixels, 0);
    EXPECT_EQ(renderer->stats().meshes, 0);
    for (const auto& [why, change] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"a see-through panel", [&] { panel.color.a = 0.9f; }},
             {"a panel short of the edge", [&] { panel.color.a = 1, panel.rect_transform()->size_delta.x = width - 1.f; }},
             {"a picture with a clear centre", [&] { panel.rect_transform()->size_delta.x = width, panel.sprite = "ring"; }},
             {"a disabled panel", [&] { panel.sprite.clear(), panel.set_enabled(false); }}}) {
        SCOPED_TRACE(why);
        change();
        draw();
        EXPECT_EQ(renderer->stats().world_pixels, width * height);
        EXPECT_GT(renderer->stats().meshes, 0);
    }
}

TEST_F(SceneTest, ParticlesFaceTheCamera) {
    GameObject& o = world.create_object("sparks");
    o.transform().set_position({0, 1.5f, 0});
    auto& p = o.add_component<ParticleSystem>();
    p.start_speed = 0;
    p.start_size = 2;
    p.start_color = {0, 1, 1, 1};
    p.rate_over_time = 0;
    p.emit(1);
    ASSERT_EQ(p.particle_count(), 1u);
    const FrameImage image = draw();
    const vec3 c = pixel(image, width / 2, height / 2);
    // Its own colour, shaded by the scene's light as smoke or dust is.
    EXPECT_LT(c.r, 0.1f);
    EXPECT_GT(c.g, 0.6f);
    EXPECT_NEAR(c.b, c.g, 0.02f);
    EXPECT_EQ(renderer->stats().particles, 1);
}

TEST_F(SceneTest, NoCameraGivesTheDefaultViewAndScreenshotsWrite) {
    // Leaves the world without an active camera, so the renderer has to supply a view that still
    // shows the sphere around (0, 2, 0).
    camera_object.set_active(false);
    mesh("box", MeshShape::Sphere, {0, 2, 0}, {1, 1, 1}, {1, 1, 1, 1}).radius = 2;
    const FrameImage image = draw();
    EXPECT_GT(pixel(image, width / 2, height / 2).r, 0.5f);

    const std::string file = (std::filesystem::temp_directory_path() / "fh_render_test.png").string();
    ASSERT_TRUE(write_png(file, image));
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // A PNG begins with 8 signature bytes, then the chunk's length and type of 4 bytes each, so
    // width starts at byte 16 and height at byte 20. Width 320 is stored as 0, 0, 1, 64.
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    // Removed before the checks on its contents, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    // Width and height are the first fields of the header chunk, big-endian.
    EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], width);
    EXPECT_EQ(head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23], height);
}

// A slab held over the ground under a sun from straight above: high quality darkens the ground
// beneath it and nowhere else, low quality draws no shadow at all; and a small turn of the view
// leaves the shadow where it was on the ground.
TEST_F(SceneTest, TheSunCastsAShadowThatStaysPutAsTheViewTurnsAndLowQualityDropsIt) {
    camera_object.transform().set_position({0, 6, -4});
    camera_object.transform().set_euler_angles({40, 0, 0});
    mesh("ground", MeshShape::Box, {0, -0.1f, 0}, {60, 0.2f, 60}, {0.6f, 0.6f, 0.6f, 1});
    mesh("slab", MeshShape::Box, {0, 2, 4}, {2, 0.2f, 2}, {0.8f, 0.2f, 0.2f, 1});
    GameObject& sun = world.create_object("sun");
    sun.transform().set_euler_angles({90, 0, 0});
    sun.add_component<Light>().shadows = true;

    const auto ground_at = [&](const FrameImage& image, vec3 world_point) {
        const vec3 s = camera.world_to_screen_point(world_point);
        return pixel(image, int(s.x), int(s.y));
    };
    // Under the slab's middle, and well clear of it.
    const vec3 under{0, 0, 4}, beside{4, 0, 4};
    FrameImage high = draw();
    const vec3 shaded = ground_at(high, under), lit = ground_at(high, beside);
    EXPECT_LT(shaded.g, lit.g * 0.7f) << "the ground under the slab is in shadow";
    EXPECT_GT(renderer->stats().shadow_casters, 0);

    camera_object.transform().set_euler_angles({40, 3, 0});
    high = draw();
    EXPECT_NEAR(ground_at(high, under).g, shaded.g, 0.03f) << "the shadow stays where it is";
    EXPECT_NEAR(ground_at(high, beside).g, lit.g, 0.03f);

    renderer->quality = RenderQuality::Low;
    const FrameImage low = draw();
    EXPECT_NEAR(ground_at(low, under).g, ground_at(low, beside).g, 0.02f) << "no shadow in low quality";
    EXPECT_EQ(renderer->stats().shadow_casters, 0);
}

// Many copies of one shape are one instanced draw, and the sun's disc shows where the sun is.
TEST_F(SceneTest, CopiesOfAShapeShareOneDrawAndTheSkyShowsTheSun) {
    for (int i = 0; i < 40; ++i)
        mesh("post_" + std::to_string(i), MeshShape::Box, {float(i % 8) - 3.5f, 0.5f + float(i / 8), 6}, {0.4f, 0.4f, 0.4f},
             {0.3f, 0.5f, 0.3f, 1});
    draw();
    EXPECT_EQ(renderer->stats().meshes, 40);
    EXPECT_LE(renderer->stats().draw_calls, 4) << "the copies, the sky, the anti-aliasing";

    // The sun ahead and a little up; the sky around it is darker than its disc.
    GameObject& sun = world.create_object("sun");
    sun.transform().set_euler_angles({10, 180, 0});  // travelling down and back towards the camera
    sun.add_component<Light>();
    RenderSettings& settings = world.system<RenderSettings>();
    settings.sun_size = 6;
    settings.cloud_cover = 0;
    camera_object.transform().set_euler_angles({-10, 0, 0});
    const FrameImage image = draw();
    const vec3 disc = pixel(image, width / 2, height / 2), sky = pixel(image, width / 2, height - 5);
    EXPECT_GT(disc.r + disc.g + disc.b, 2.7f) << "the sun's disc";
    EXPECT_LT(sky.r + sky.g + sky.b, disc.r + disc.g + disc.b - 0.3f);
}

// At half scale the world is drawn at half the screen's size and scaled up, with or without
// the anti-aliasing; the UI on top is drawn at the full size, pixel for pixel as at scale 1.
TEST_F(SceneTest, AHalfRenderScaleDrawsTheWorldSmallAndTheUiAtFullSize) {
    world.create_object("sun").add_component<Light>();
    mesh("ground", MeshShape::Box, {0, -0.1f, 0}, {20, 0.2f, 20}, {0.2f, 0.6f, 0.2f, 1});
    mesh("box", MeshShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    const Rect panel{20, 170, 200, 50};
    widget<Image>("panel", panel).color = {0, 0, 0, 1};
    Text& text = widget<Text>("label", panel);
    text.text = "Sharp text";
    text.font_size = 24;

    for (RenderQuality quality : {RenderQuality::High, RenderQuality::Low}) {
        SCOPED_TRACE(quality == RenderQuality::High ? "high" : "low");
        renderer->quality = quality;
        renderer->render_scale = 1;
        const FrameImage full = draw();
        EXPECT_EQ(renderer->stats().world_width, width);
        renderer->render_scale = 0.5f;
        const FrameImage half = draw();
        EXPECT_EQ(renderer->stats().world_width, width / 2);
        EXPECT_EQ(renderer->stats().world_height, height / 2);
        ASSERT_EQ(half.width, width);
        ASSERT_EQ(half.height, height);

        // The world is all there: the red box in the middle, the green ground below it.
        const vec3 box = pixel(half, width / 2, height / 2 - 10), ground = pixel(half, width / 2, 10);
        EXPECT_GT(box.r, 0.3f);
        EXPECT_LT(box.g, box.r * 0.5f);
        EXPECT_GT(ground.g, ground.r);
        int changed = 0;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) changed += glm::length(pixel(half, x, y) - pixel(full, x, y)) > 0.02f;
        EXPECT_GT(changed, 0) << "the world looks exactly as at full size";

        // The text on its panel is the same to the pixel.
        int lit = 0;
        for (int y = int(panel.y); y < int(panel.y + panel.height); ++y)
            for (int x = int(panel.x); x < int(panel.x + panel.width); ++x) {
                ASSERT_EQ(pixel(half, x, y), pixel(full, x, y)) << "at " << x << "," << y;
                lit += pixel(half, x, y).r > 0.5f;
            }
        EXPECT_GT(lit, 60) << "no text drawn";
    }
    renderer->render_scale = 0.1f;
    draw();
    EXPECT_EQ(renderer->stats().world_width, width / 2) << "the scale is held at 0.5 at least";
}

// A frame like the one before sends nothing to the GPU again and places no glyph again; a
// label whose text changed is laid out alone, and a moved box refills only the instances.
TEST_F(SceneTest, AFrameLikeTheLastUploadsNothingAndLaysOutOnlyTheChangedLabel) {
    MeshRenderer& box = mesh("box", MeshShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    Text& clock = widget<Text>("clock", {10, 200, 120, 30});
    clock.text = "6:17";
    widget<Text>("title", {10, 160, 200, 30}).text = "Level 1";
    const FrameImage first = draw();
    EXPECT_EQ(renderer->stats().labels_laid_out, 2);
    EXPECT_EQ(renderer->stats().uploads, 2) << "the instances and the UI";

    const FrameImage again = draw();
    EXPECT_EQ(renderer->stats().labels_laid_out, 0);
    EXPECT_EQ(renderer->stats().uploads, 0);
    EXPECT_EQ(again.rgba, first.rgba) << "what was kept draws the same frame";

    clock.text = "6:16";
    const FrameImage ticked = draw();
    EXPECT_EQ(renderer->stats().labels_laid_out, 1);
    EXPECT_EQ(renderer->stats().uploads, 1) << "the UI only";
    EXPECT_NE(ticked.rgba, first.rgba);

    box.game_object().transform().set_position({0.5f, 1, 0});
    draw();
    EXPECT_EQ(renderer->stats().labels_laid_out, 0);
    EXPECT_EQ(renderer->stats().uploads, 1) << "the instances only";
}

// A chapter's ground seen from the post: in high quality its tiling textures and detail vary it
// all over (the dry earth here, cracked and patched with grass) and dry grass stands on it
// about the post; in low quality it is one colour shaded by the light alone, and bare.
TEST_F(SceneTest, TheChaptersGroundIsTexturedInHighQualityAndPlainInLow) {
    camera_object.transform().set_euler_angles({20, 0, 0});
    MeshRenderer& ground = mesh("ground", MeshShape::Box, {0, -0.5f, 40}, {240, 1, 240}, {0.62f, 0.55f, 0.36f, 1});
    ground.material_name = "ground_2";
    GameObject& sun = world.create_object("sun");
    sun.transform().set_euler_angles({50, 30, 0});
    sun.add_component<Light>();
    const auto shades = [&] {
        const FrameImage image = draw();
        std::set<int> seen;
        for (int y = 0; y < height / 3; ++y)  // the ground near the eye
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = image.at(x, y);
                seen.insert((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2));
            }
        return seen.size();
    };
    // With the eye down among them, the grass near the post stands up against the sky.
    const auto grass = [&] {
        camera_object.transform().set_position({0, 0.3f, -6});
        camera_object.transform().set_euler_angles({0, 0, 0});
        const FrameImage image = draw();
        int n = 0;
        for (int y = height / 2 + 4; y < height * 3 / 4; ++y)
            for (int x = 0; x < width; ++x) {
                const vec3 c = pixel(image, x, y);
                n += c.r > c.b + 0.1f;  // straw against the blue
            }
        camera_object.transform().set_position({0, 1.5f, -6});
        camera_object.transform().set_euler_angles({20, 0, 0});
        return n;
    };
    const std::size_t textured = shades();
    const int blades = grass();
    renderer->quality = RenderQuality::Low;
    const std::size_t plain = shades();
    EXPECT_LT(plain, 8u);
    EXPECT_GT(textured, 40u);
    EXPECT_GT(blades, 60) << "grass in high quality";
    EXPECT_EQ(grass(), 0) << "none in low";
}
