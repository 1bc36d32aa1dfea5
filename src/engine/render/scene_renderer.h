#pragma once
// Draws a runtime's frame with OpenGL 3.3: for every enabled camera in depth order its clear
// (colour, depth), the mesh renderers on the layers it sees, lit by one directional sun (with
// a shadow map fitted to the main view) and by ambient light from the sky above and the ground
// below, fogged with distance, then the sky dome (gradient, sun disc, clouds) where nothing
// stands, and particles as camera-facing billboards; shading is done in linear light and
// written gamma-corrected, and the world is anti-aliased (FXAA) before the UI canvases and the
// immediate GUI's commands go on top. Meshes that share a shape are drawn instanced, in one
// call per shape; what the view or the fog hides is not drawn.
// The frame goes into the renderer's own framebuffer at the Screen's size, so it can be read
// back (screenshots, tests) whether or not a window shows it; the world in it may be drawn
// smaller (`render_scale`) and scaled up before the UI goes on top.
#include <memory>
#include <string>

#include "engine/core/world_system.h"
#include "engine/render/screenshot.h"

namespace fh {

struct RenderStats {
    int meshes = 0;     // mesh draws, summed over cameras
    int particles = 0;  // billboards
    int ui_quads = 0;   // widgets and GUI commands, text counted per glyph
    int draw_calls = 0; // every draw the frame issued, all passes together
    int shadow_casters = 0;  // mesh instances drawn into the shadow map
    int triangles = 0;       // all passes
    int world_width = 0, world_height = 0;  // the size the world was drawn at (the UI: the screen's)
    int world_pixels = 0;  // of those, the ones the UI leaves open, where the world is drawn
    int labels_laid_out = 0;  // labels whose glyphs were placed again (text, size, box or colour changed)
    int uploads = 0;          // vertex buffers sent to the GPU (instances, particles, UI)
};

// Low drops the shadows and the anti-aliasing.
enum class RenderQuality { Low, High };

class SceneRenderer : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::render;
    // Needs a current GL context (an open Window). Check ok() before use.
    explicit SceneRenderer(World& world);
    ~SceneRenderer() override;

    bool ok() const;
    const std::string& error() const;

    // Draws the frame; the runtime's render step calls it while `draw_in_frame` is on.
    void render();
    // Copies the last frame into the window's framebuffer, scaled to its drawable size.
    void present(int drawable_width, int drawable_height);
    // The last frame, bottom row first.
    FrameImage read_frame() const;
    // Waits until the GPU has finished the frame (for timing it).
    void finish() const;
    const RenderStats& stats() const;

    bool draw_in_frame = true;
    RenderQuality quality = RenderQuality::High;
    // The world is drawn at this fraction of the screen's size (0.5..1) and scaled up to it;
    // the UI is always drawn at the screen's own size, so its text stays sharp.
    float render_scale = 1;
    static constexpr float min_render_scale = 0.5f;
    void on_render() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
