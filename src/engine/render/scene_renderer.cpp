#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/image_fill.h"
#include "engine/render/texture_cache.h"
#include "engine/services/picture_library.h"
#include "engine/scene/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/render_settings.h"

namespace fh {
namespace {

// ---- shaders ------------------------------------------------------------------------------------

const char* mesh_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    gl_Position = u_view_proj * world;
})";

// Fog matches RenderEnvironment::fog_visibility.
const char* fog_glsl = R"(
uniform int u_fog_on;
uniform int u_fog_mode;
uniform vec3 u_fog_params;  // start, end, density
uniform vec3 u_fog_color;
float fog_visibility(float d) {
    if (u_fog_on == 0) return 1.0;
    d = max(d, 0.0);
    if (u_fog_mode == 0) {
        if (u_fog_params.y <= u_fog_params.x) return d < u_fog_params.x ? 1.0 : 0.0;
        return clamp((u_fog_params.y - d) / (u_fog_params.y - u_fog_params.x), 0.0, 1.0);
    }
    if (u_fog_mode == 1) return exp(-u_fog_params.z * d);
    float k = u_fog_params.z * d;
    return exp(-k * k);
}
)";

const char* mesh_fs_body = R"(
in vec3 v_world;
in vec3 v_normal;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_unlit;
uniform vec3 u_light_direction;  // the way the light travels
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 light = u_unlit == 1 ? vec3(1.0) : u_ambient + u_light_color * max(dot(n, -u_light_direction), 0.0);
    vec3 c = u_color.rgb * light + u_emission;
    c = mix(u_fog_color, c, fog_visibility(length(v_world - u_camera)));
    o_color = vec4(c, u_color.a);
})";

const char* sky_vs = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";

const char* sky_fs = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_camera;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
out vec4 o_color;
void main() {
    vec4 far = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_camera);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_top, pow(dir.y, 0.6))
                          : mix(u_horizon, u_ground, pow(min(-dir.y * 4.0, 1.0), 0.5));
    o_color = vec4(c, 1.0);
})";

const char* particle_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
})";

const char* particle_fs_body = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_camera;
out vec4 o_color;
void main() {
    float r = length(v_uv * 2.0 - 1.0);
    float a = v_color.a * (1.0 - smoothstep(0.5, 1.0, r));
    if (a <= 0.0) discard;
    vec3 c = mix(u_fog_color, v_color.rgb, fog_visibility(length(v_world - u_camera)));
    o_color = vec4(c, a);
})";

const char* ui_vs = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* ui_fs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_alpha_only;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_alpha_only == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
})";

std::string with_fog(const char* body) { return std::string("#version 330 core\n") + fog_glsl + body; }

// ---- geometry on the GPU ------------------------------------------------------------------------

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    vec3 bounds_min{0}, bounds_max{0};

    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh() {
        if (vao) gl::DeleteVertexArrays(1, &vao);
        if (vbo) gl::DeleteBuffers(1, &vbo);
        if (ibo) gl::DeleteBuffers(1, &ibo);
    }

    void upload(const Mesh& m) {
        std::vector<float> interleaved;
        interleaved.reserve(m.positions.size() * 6);
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            const vec3 p = m.positions[i], n = i < m.normals.size() ? m.normals[i] : axis::up;
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        if (!vao) {
            gl::GenVertexArrays(1, &vao);
            gl::GenBuffers(1, &vbo);
            gl::GenBuffers(1, &ibo);
        }
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                       GL_STATIC_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                       m.indices.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        gl::BindVertexArray(0);
        count = static_cast<GLsizei>(m.indices.size());
        bounds_min = m.bounds_min;
        bounds_max = m.bounds_max;
    }
};

// Vertex layouts of the streamed buffers.
struct ParticleVertex {
    vec3 position;
    vec2 uv;
    vec4 color;
};
struct UiVertex {
    vec2 position;
    vec2 uv;
    vec4 color;
};

// A growable vertex buffer refilled every frame.
struct StreamBuffer {
    GLuint vao = 0, vbo = 0;

    ~StreamBuffer() {
        if (vao) gl::DeleteVertexArrays(1, &vao);
        if (vbo) gl::DeleteBuffers(1, &vbo);
    }
    template <class V>
    void init(int position_size) {
        gl::GenVertexArrays(1, &vao);
        gl::GenBuffers(1, &vbo);
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, position_size, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
        gl::BindVertexArray(0);
    }
    template <class V>
    void fill(const std::vector<V>& vertices) {
        // A fresh store each frame: the driver hands out new memory instead of waiting on
        // last frame's draw.
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
    }
};

using ShapeKey = std::tuple<int, float, float, float, float, float, int>;

ShapeKey shape_key(const MeshRenderer& r) {
    return {static_cast<int>(r.shape), r.size.x, r.size.y, r.size.z, r.radius, r.height, r.segments};
}

struct View {
    mat4 view{1}, proj{1}, view_proj{1};
    vec3 position{0};
    quat rotation = identity_rotation;
    vec4 viewport{0};  // pixels
    CameraClear clear = CameraClear::Skybox;
    Color background{0, 0, 0, 1};
    int culling_mask = -1;
    float depth = 0;
    std::uint64_t order = 0;
};

// The six planes of a view volume, for a bounding-sphere test.
struct Frustum {
    vec4 planes[6];
    explicit Frustum(const mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (vec4& p : planes) p /= glm::length(vec3(p));
    }
    bool sees(vec3 centre, float radius) const {
        for (const vec4& p : planes)
            if (glm::dot(vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

Rect to_bottom_left(const Rect& top_left, float screen_height) {
    return {top_left.x, screen_height - top_left.y - top_left.height, top_left.width, top_left.height};
}

bool is_left(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft; }
bool is_right(TextAnchor a) { return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight; }
bool is_upper(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter || a == TextAnchor::UpperRight; }
bool is_lower(TextAnchor a) { return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight; }

}  // namespace

// ---- the renderer -------------------------------------------------------------------------------

struct SceneRenderer::Impl {
    explicit Impl(World& w) : world(w), fonts(w.system<Assets>()), textures(w.system<Assets>(), &w.system<PictureLibrary>()) {}

    struct MeshEntry {
        HandleBits bits;
        ShapeKey key;
        const float* heights = nullptr;
        std::size_t heights_size = 0;
        int resolution = 0;
        GpuMesh* mesh = nullptr;
        std::unique_ptr<GpuMesh> own;  // height fields are not shared
        std::uint64_t seen = 0;
    };
    struct Item {
        const GpuMesh* mesh;
        mat4 model;
        glm::mat3 normal;
        Color color;
        vec3 emission;
        bool unlit;
        int layer;
        vec3 centre;
        float radius;
    };
    struct Batch {
        GLuint texture;
        bool alpha_only;
        GLsizei first, count;
    };

    World& world;
    std::string error;
    RenderStats stats;
    GlProgram mesh_program, sky_program, particle_program, ui_program;
    GLuint empty_vao = 0, white = 0;
    GLuint fbo = 0, color_rb = 0, depth_rb = 0;
    int fbo_width = 0, fbo_height = 0;
    StreamBuffer particle_buffer, ui_buffer;
    FontLibrary fonts;
    TextureCache textures;
    std::map<ShapeKey, std::unique_ptr<GpuMesh>> shapes;
    std::unordered_map<const MeshRenderer*, MeshEntry> entries;
    std::uint64_t frame = 0;

    // Scratch reused from frame to frame.
    std::vector<Item> opaque, transparent;
    std::vector<View> views;
    std::vector<ParticleSystem*> particle_systems;
    std::vector<ParticleVertex> particle_vertices;
    std::vector<UiVertex> ui_vertices;
    std::vector<Batch> batches;
    std::vector<Canvas*> canvases;
    std::vector<vec2> fill;
    vec3 light_direction{0}, light_color{0};
    bool have_light = false;

    bool init();
    void ensure_target(int w, int h);
    const GpuMesh* gpu_mesh(MeshRenderer& r);
    void gather();
    void collect_views(int w, int h);
    void draw_view(const View& v);
    void draw_items(const View& v, const Frustum& f, const std::vector<Item>& items);
    void draw_particles(const View& v);
    void set_fog(const GlProgram& p) const;

    // UI, in pixels from the bottom-left.
    void ui_triangle(GLuint texture, bool alpha_only, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void ui_quad(GLuint texture, bool alpha_only, const Rect& r, vec2 uv0, vec2 uv1, Color color);
    void ui_text(std::string_view text, std::string_view font, float pixels, const Rect& r, TextAnchor anchor, bool wrap,
                 Color color);
    void ui_widgets(GameObject& o, float scale, bool root);
    void ui_image(const Image& image, const Rect& r);
    void ui_gui(int screen_height);
    void flush_ui(int w, int h);
};

bool SceneRenderer::Impl::init() {
    std::string why;
    if (!mesh_program.build(mesh_vs, with_fog(mesh_fs_body).c_str(), &why) || !sky_program.build(sky_vs, sky_fs, &why) ||
        !particle_program.build(particle_vs, with_fog(particle_fs_body).c_str(), &why) ||
        !ui_program.build(ui_vs, ui_fs, &why)) {
        error = "renderer shaders: " + why;
        return false;
    }
    gl::GenVertexArrays(1, &empty_vao);
    const unsigned char px[4] = {255, 255, 255, 255};
    white = textures.put("\x01white", px, 1, 1).id;
    particle_buffer.init<ParticleVertex>(3);
    ui_buffer.init<UiVertex>(2);
    return true;
}

void SceneRenderer::Impl::ensure_target(int w, int h) {
    if (fbo && w == fbo_width && h == fbo_height) return;
    if (!fbo) {
        gl::GenFramebuffers(1, &fbo);
        gl::GenRenderbuffers(1, &color_rb);
        gl::GenRenderbuffers(1, &depth_rb);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, color_rb);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_rb);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log_line("render target incomplete");
    fbo_width = w;
    fbo_height = h;
}

const GpuMesh* SceneRenderer::Impl::gpu_mesh(MeshRenderer& r) {
    MeshEntry& e = entries[&r];
    const HandleBits bits = component_handle_bits(&r);
    const bool field = r.shape == MeshShape::HeightField;
    const ShapeKey key = shape_key(r);
    const bool same = e.mesh && e.bits == bits && e.key == key &&
                      (!field || (e.heights == r.heights.data() && e.heights_size == r.heights.size() &&
                                  e.resolution == r.resolution));
    e.seen = frame;
    if (same) return e.mesh;
    e.bits = bits;
    e.key = key;
    e.heights = r.heights.data();
    e.heights_size = r.heights.size();
    e.resolution = r.resolution;
    // A height field is rebuilt when its heights are replaced or resized; edits in place
    // would cost a comparison of every height each frame, so they are not watched.
    if (field) {
        if (!e.own) e.own = std::make_unique<GpuMesh>();
        e.own->upload(r.mesh());
        e.mesh = e.own.get();
    } else {
        e.own.reset();
        auto& shared = shapes[key];
        if (!shared) {
            shared = std::make_unique<GpuMesh>();
            shared->upload(r.mesh());
        }
        e.mesh = shared.get();
    }
    return e.mesh;
}

void SceneRenderer::Impl::gather() {
    opaque.clear();
    transparent.clear();
    particle_systems.clear();
    have_light = false;
    static const ComponentType& mesh_type = ComponentType::of<MeshRenderer>();
    static const ComponentType& particle_type = ComponentType::of<ParticleSystem>();
    static const ComponentType& light_type = ComponentType::of<Light>();
    for (GameObject* o : world.objects()) {
        if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
        for (Component* c : o->components()) {
            const ComponentType* type = &c->type();
            if (type == &mesh_type) {
                auto& r = static_cast<MeshRenderer&>(*c);
                if (!r.enabled()) continue;
                const GpuMesh* mesh = gpu_mesh(r);
                if (!mesh || mesh->count == 0) continue;
                const Material& m = r.drawn_material();
                const mat4 model = o->transform().local_to_world();
                const vec3 half = (mesh->bounds_max - mesh->bounds_min) * 0.5f;
                const float scale = std::max({glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
                // A glow material shows its tint, which is faded in and out through its alpha.
                const bool tinted = m.has_color("_TintColor");
                const Color color = tinted ? m.get_color("_TintColor") : m.color();
                const std::string& shader = m.shader();
                Item item{mesh,
                          model,
                          glm::inverseTranspose(glm::mat3(model)),
                          color,
                          vec3(m.get_color("_EmissionColor", Color(0))),
                          tinted || shader.find("unlit") != std::string::npos || shader.find("Unlit") != std::string::npos,
                          o->layer(),
                          vec3(model * vec4((mesh->bounds_min + mesh->bounds_max) * 0.5f, 1)),
                          glm::length(half) * scale};
                (color.a < 0.999f ? transparent : opaque).push_back(item);
            } else if (type == &particle_type) {
                auto& p = static_cast<ParticleSystem&>(*c);
                if (p.enabled() && p.particle_count() > 0) particle_systems.push_back(&p);
            } else if (type == &light_type && !have_light) {
                auto& l = static_cast<Light&>(*c);
                if (!l.enabled() || l.type != LightType::Directional) continue;
                light_direction = glm::normalize(o->transform().forward());
                light_color = vec3(l.color) * l.intensity;
                have_light = true;
            }
        }
    }
    if (!have_light) {
        // A scene without a sun still reads: light from above and a little behind the default view.
        light_direction = glm::normalize(vec3(0.3f, -1.f, 0.5f));
        light_color = vec3(0.9f);
    }
    // Renderers gone for a while give their entries back.
    if (frame % 256 == 0)
        std::erase_if(entries, [this](const auto& kv) { return kv.second.seen + 2 < frame; });
}

void SceneRenderer::Impl::collect_views(int w, int h) {
    views.clear();
    for (Camera* c : Camera::all(world)) {
        if (!c->is_active_and_enabled()) continue;
        View v;
        const Transform& t = c->transform();
        v.position = t.position();
        v.rotation = t.rotation();
        v.view = c->world_to_camera_matrix();
        v.proj = c->projection_matrix();
        v.viewport = c->pixel_rect();
        v.clear = c->clear;
        v.background = c->background_color;
        v.culling_mask = c->culling_mask;
        v.depth = c->depth;
        v.order = c->game_object().serial();
        views.push_back(v);
    }
    std::stable_sort(views.begin(), views.end(), [](const View& a, const View& b) { return a.depth < b.depth; });
    // A camera that clears the whole screen hides every one drawn before it (the player's views
    // under a film camera), so those are not drawn at all.
    for (std::size_t i = views.size(); i-- > 1;) {
        const View& top = views[i];
        const bool opaque_clear = top.clear == CameraClear::Skybox || top.clear == CameraClear::SolidColor;
        if (opaque_clear && top.viewport == vec4(0, 0, float(w), float(h))) {
            views.erase(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (views.empty()) {
        // No camera: a fixed view from behind the origin, looking along +Z.
        View v;
        v.position = {0, 2, -10};
        v.rotation = identity_rotation;
        v.view = glm::inverse(glm::translate(mat4(1), v.position));
        v.proj = glm::perspectiveLH_NO(glm::radians(60.f), h > 0 ? float(w) / float(h) : 1.f, 0.3f, 1000.f);
        v.viewport = {0, 0, float(w), float(h)};
        views.push_back(v);
    }
    for (View& v : views) v.view_proj = v.proj * v.view;
}

void SceneRenderer::Impl::set_fog(const GlProgram& p) const {
    const RenderSettings& s = world.system<RenderSettings>();
    p.set(p.uniform("u_fog_on"), s.fog ? 1 : 0);
    p.set(p.uniform("u_fog_mode"), static_cast<int>(s.fog_mode));
    p.set(p.uniform("u_fog_params"), vec3(s.fog_start, s.fog_end, s.fog_density));
    p.set(p.uniform("u_fog_color"), vec3(s.fog_color));
}

void SceneRenderer::Impl::draw_items(const View& v, const Frustum& f, const std::vector<Item>& items) {
    const GLint u_model = mesh_program.uniform("u_model"), u_normal = mesh_program.uniform("u_normal_matrix"),
                u_color = mesh_program.uniform("u_color"), u_emission = mesh_program.uniform("u_emission"),
                u_unlit = mesh_program.uniform("u_unlit");
    for (const Item& item : items) {
        if (!(v.culling_mask & (1 << item.layer))) continue;
        if (!f.sees(item.centre, item.radius)) continue;
        mesh_program.set(u_model, item.model);
        mesh_program.set(u_normal, item.normal);
        mesh_program.set(u_color, item.color);
        mesh_program.set(u_emission, item.emission);
        mesh_program.set(u_unlit, item.unlit ? 1 : 0);
        gl::BindVertexArray(item.mesh->vao);
        gl::DrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
        ++stats.meshes;
        ++stats.draw_calls;
    }
}

void SceneRenderer::Impl::draw_particles(const View& v) {
    particle_vertices.clear();
    const vec3 right = v.rotation * axis::right, up = v.rotation * axis::up;
    for (ParticleSystem* p : particle_systems) {
        if (!(v.culling_mask & (1 << p->game_object().layer()))) continue;
        for (const Particle& q : p->particles()) {
            const float h = q.size * 0.5f;
            const vec3 r = right * h, u = up * h;
            const ParticleVertex a{q.position - r - u, {0, 0}, q.color}, b{q.position + r - u, {1, 0}, q.color},
                c{q.position + r + u, {1, 1}, q.color}, d{q.position - r + u, {0, 1}, q.color};
            particle_vertices.insert(particle_vertices.end(), {a, b, c, a, c, d});
        }
    }
    if (particle_vertices.empty()) return;
    stats.particles += static_cast<int>(particle_vertices.size() / 6);
    particle_program.use();
    particle_program.set(particle_program.uniform("u_view_proj"), v.view_proj);
    particle_program.set(particle_program.uniform("u_camera"), v.position);
    set_fog(particle_program);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::BindVertexArray(particle_buffer.vao);
    particle_buffer.fill(particle_vertices);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particle_vertices.size()));
    ++stats.draw_calls;
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

void SceneRenderer::Impl::draw_view(const View& v) {
    const auto vx = static_cast<GLint>(v.viewport.x), vy = static_cast<GLint>(v.viewport.y);
    const auto vw = static_cast<GLsizei>(v.viewport.z), vh = static_cast<GLsizei>(v.viewport.w);
    if (vw <= 0 || vh <= 0) return;
    gl::Viewport(vx, vy, vw, vh);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(vx, vy, vw, vh);
    const RenderSettings& settings = world.system<RenderSettings>();
    switch (v.clear) {
        case CameraClear::Skybox: {
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            gl::Disable(GL_DEPTH_TEST);
            sky_program.use();
            sky_program.set(sky_program.uniform("u_inverse_view_proj"), glm::inverse(v.view_proj));
            sky_program.set(sky_program.uniform("u_camera"), v.position);
            sky_program.set(sky_program.uniform("u_top"), vec3(settings.sky_top));
            sky_program.set(sky_program.uniform("u_horizon"), vec3(settings.sky_horizon));
            sky_program.set(sky_program.uniform("u_ground"), vec3(settings.sky_ground));
            gl::BindVertexArray(empty_vao);
            gl::DrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.draw_calls;
            break;
        }
        case CameraClear::SolidColor:
            gl::ClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    gl::Disable(GL_SCISSOR_TEST);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // The engine's projection already lands in GL's clip volume; its left-handedness shows
    // only in the winding: the meshes' front faces are clockwise on screen.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    const Frustum frustum(v.view_proj);
    mesh_program.use();
    mesh_program.set(mesh_program.uniform("u_view_proj"), v.view_proj);
    mesh_program.set(mesh_program.uniform("u_camera"), v.position);
    mesh_program.set(mesh_program.uniform("u_light_direction"), light_direction);
    mesh_program.set(mesh_program.uniform("u_light_color"), light_color);
    mesh_program.set(mesh_program.uniform("u_ambient"), vec3(settings.ambient_light));
    set_fog(mesh_program);
    draw_items(v, frustum, opaque);
    if (!transparent.empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        draw_items(v, frustum, transparent);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
    draw_particles(v);
    gl::Disable(GL_CULL_FACE);
}

// ---- UI -----------------------------------------------------------------------------------------

void SceneRenderer::Impl::ui_triangle(GLuint texture, bool alpha_only, const UiVertex& a, const UiVertex& b,
                                      const UiVertex& c) {
    if (batches.empty() || batches.back().texture != texture || batches.back().alpha_only != alpha_only)
        batches.push_back({texture, alpha_only, static_cast<GLsizei>(ui_vertices.size()), 0});
    ui_vertices.insert(ui_vertices.end(), {a, b, c});
    batches.back().count += 3;
}

void SceneRenderer::Impl::ui_quad(GLuint texture, bool alpha_only, const Rect& r, vec2 uv0, vec2 uv1, Color color) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    const UiVertex a{{r.x, r.y}, uv0, color}, b{{r.x + r.width, r.y}, {uv1.x, uv0.y}, color},
        c{{r.x + r.width, r.y + r.height}, uv1, color}, d{{r.x, r.y + r.height}, {uv0.x, uv1.y}, color};
    ui_triangle(texture, alpha_only, a, b, c);
    ui_triangle(texture, alpha_only, a, c, d);
    ++stats.ui_quads;
}

void SceneRenderer::Impl::ui_text(std::string_view text, std::string_view font, float pixels, const Rect& r,
                                  TextAnchor anchor, bool wrap, Color color) {
    if (text.empty() || color.a <= 0) return;
    const FontAtlas* atlas = fonts.get(font, static_cast<int>(std::lround(pixels)));
    if (!atlas) return;
    // Lines as byte ranges, broken at newlines and, when wrapping, at the last space that fits.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t begin = 0, at = 0, last_space = std::string_view::npos;
    float width = 0, width_at_space = 0;
    while (at < text.size()) {
        const std::size_t here = at;
        const std::uint32_t cp = next_code_point(text, at);
        if (cp == '\n') {
            lines.push_back({begin, here, width});
            begin = at;
            width = 0;
            last_space = std::string_view::npos;
            continue;
        }
        const float adv = atlas->advance(cp);
        if (wrap && width + adv > r.width && last_space != std::string_view::npos) {
            lines.push_back({begin, last_space, width_at_space});
            begin = last_space + 1;
            at = begin;
            width = 0;
            last_space = std::string_view::npos;
            continue;
        }
        if (cp == ' ') {
            last_space = here;
            width_at_space = width;
        }
        width += adv;
    }
    lines.push_back({begin, text.size(), width});

    const float total = atlas->line_height() * float(lines.size());
    const float top = r.y + r.height;  // glyphs are laid out downwards from here
    float y0 = is_upper(anchor) ? 0.f : is_lower(anchor) ? r.height - total : (r.height - total) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float x0 = is_left(anchor) ? 0.f : is_right(anchor) ? r.width - line.width : (r.width - line.width) * 0.5f;
        const float baseline = std::round(y0 + atlas->ascent() + atlas->line_height() * float(i));
        float pen = std::round(r.x + x0);
        for (std::size_t k = line.begin; k < line.end;) {
            const GlyphQuad q = atlas->glyph(next_code_point(text, k), pen);
            const Rect g{q.p0.x, top - (baseline + q.p1.y), q.p1.x - q.p0.x, q.p1.y - q.p0.y};
            // Rows run downwards in the atlas and upwards on screen.
            ui_quad(atlas->texture(), true, g, {q.uv0.x, q.uv1.y}, {q.uv1.x, q.uv0.y}, color);
        }
    }
}

void SceneRenderer::Impl::ui_image(const Image& image, const Rect& r) {
    const GlTexture* t = textures.get(image.sprite);
    const GLuint tex = t ? t->id : white;
    Rect place = r;
    if (image.preserve_aspect && t && t->width > 0 && t->height > 0) {
        const float aspect = float(t->width) / float(t->height);
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            place.width = r.height * aspect;
            place.x = r.x + (r.width - place.width) * 0.5f;
        } else {
            place.height = r.width / aspect;
            place.y = r.y + (r.height - place.height) * 0.5f;
        }
    }
    if (image.image_type != ImageType::Filled) {
        if (image.preserve_aspect && image.extend_edges && t) {
            // The whole rectangle, the sprite kept to its aspect in the middle: past its edges
            // the clamped texture repeats its border.
            const vec2 size = place.size();
            const vec2 lo = (r.min() - place.min()) / size, hi = (r.min() + r.size() - place.min()) / size;
            ui_quad(tex, false, r, {lo.x, 1 - lo.y}, {hi.x, 1 - hi.y}, image.color);
            return;
        }
        // Pictures are stored top row first; the screen counts upwards.
        ui_quad(tex, false, place, {0, 1}, {1, 0}, image.color);
        return;
    }
    fill.clear();
    fill_triangles(image.fill_method, image.fill_origin, image.fill_clockwise, image.fill_amount(), fill);
    auto vertex = [&](vec2 u) { return UiVertex{place.min() + u * place.size(), u, image.color}; };
    for (std::size_t i = 0; i + 2 < fill.size(); i += 3)
        ui_triangle(tex, false, vertex(fill[i]), vertex(fill[i + 1]), vertex(fill[i + 2]));
    ++stats.ui_quads;
}

void SceneRenderer::Impl::ui_widgets(GameObject& o, float scale, bool root) {
    if (!o.active_in_hierarchy()) return;
    // A nested canvas draws in its own turn.
    if (!root && o.get_component<Canvas>()) return;
    scale *= o.transform().local_scale().y;
    if (const RectTransform* rt = o.get_component<RectTransform>()) {
        const Rect r = rt->screen_rect();
        for (Component* c : o.components()) {
            if (!c->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c)) {
                ui_image(*image, r);
            } else if (const auto* raw = dynamic_cast<const RawImage*>(c)) {
                const GlTexture* t = textures.get(raw->texture);
                const Rect& uv = raw->uv_rect;
                ui_quad(t ? t->id : white, false, r, {uv.x, 1 - uv.y}, {uv.x + uv.width, 1 - (uv.y + uv.height)}, raw->color);
            } else if (const auto* text = dynamic_cast<const Text*>(c)) {
                ui_text(text->text, text->font, float(text->font_size) * scale, r, text->alignment, false, text->color);
            }
        }
    }
    for (Transform* child : o.transform().children()) ui_widgets(child->game_object(), scale, false);
}

void SceneRenderer::Impl::ui_gui(int screen_height) {
    const Gui* gui = world.find_system<Gui>();
    if (!gui) return;
    const auto h = float(screen_height);
    constexpr float default_font = 16;
    for (const GuiCommand& c : gui->commands()) {
        const Rect r = to_bottom_left(c.rect, h);
        const float pixels = (c.style.font_size > 0 ? float(c.style.font_size) : default_font) * c.scale.y;
        switch (c.kind) {
            case GuiCommandKind::Texture:
                if (const GlTexture* t = textures.get(c.texture)) ui_quad(t->id, false, r, {0, 0}, {1, 1}, Color(1));
                break;
            case GuiCommandKind::Label:
                ui_text(c.text, {}, pixels, r, c.style.alignment, c.style.word_wrap, c.style.text_color);
                break;
            case GuiCommandKind::Button: {
                if (const GlTexture* t = textures.get(c.texture))
                    ui_quad(t->id, false, r, {0, 0}, {1, 1}, Color(1));
                else
                    ui_quad(white, false, r, {0, 0}, {1, 1}, c.active ? Color(0.45f, 0.45f, 0.45f, 0.9f) : Color(0.2f, 0.2f, 0.2f, 0.85f));
                // An unstyled button centres its caption, as the default skin does.
                const TextAnchor a = c.style.alignment == TextAnchor::UpperLeft ? TextAnchor::MiddleCenter : c.style.alignment;
                ui_text(c.text, {}, pixels, r, a, c.style.word_wrap, c.style.text_color);
                break;
            }
        }
    }
}

void SceneRenderer::Impl::flush_ui(int w, int h) {
    if (ui_vertices.empty()) return;
    gl::Viewport(0, 0, w, h);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ui_program.use();
    ui_program.set(ui_program.uniform("u_screen"), vec2(float(w), float(h)));
    ui_program.set(ui_program.uniform("u_texture"), 0);
    const GLint u_alpha = ui_program.uniform("u_alpha_only");
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(ui_buffer.vao);
    ui_buffer.fill(ui_vertices);
    for (const Batch& b : batches) {
        gl::BindTexture(GL_TEXTURE_2D, b.texture);
        ui_program.set(u_alpha, b.alpha_only ? 1 : 0);
        gl::DrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.draw_calls;
    }
    gl::Disable(GL_BLEND);
}

// ---- public -------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(world)) {
    if (!gl::Viewport) {
        impl_->error = "no OpenGL context";
        return;
    }
    if (!impl_->init()) log_line(impl_->error);
}

SceneRenderer::~SceneRenderer() {
    if (impl_->fbo) {
        gl::DeleteFramebuffers(1, &impl_->fbo);
        gl::DeleteRenderbuffers(1, &impl_->color_rb);
        gl::DeleteRenderbuffers(1, &impl_->depth_rb);
    }
    if (impl_->empty_vao) gl::DeleteVertexArrays(1, &impl_->empty_vao);
}

bool SceneRenderer::ok() const { return impl_->error.empty(); }
const std::string& SceneRenderer::error() const { return impl_->error; }
const RenderStats& SceneRenderer::stats() const { return impl_->stats; }

void SceneRenderer::on_render() {
    if (draw_in_frame) render();
}

void SceneRenderer::render() {
    if (!ok()) return;
    Impl& r = *impl_;
    const Screen& screen = world().system<Screen>();
    const int w = std::max(screen.width(), 1), h = std::max(screen.height(), 1);
    ++r.frame;
    r.stats = {};
    r.ensure_target(w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, r.fbo);
    gl::Viewport(0, 0, w, h);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    r.gather();
    r.collect_views(w, h);
    for (const View& v : r.views) r.draw_view(v);

    r.ui_vertices.clear();
    r.batches.clear();
    r.canvases.clear();
    for (Canvas* c : world().find_objects_of_type<Canvas>())
        if (c->is_active_and_enabled()) r.canvases.push_back(c);
    std::stable_sort(r.canvases.begin(), r.canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    for (Canvas* c : r.canvases) r.ui_widgets(c->game_object(), c->scale_factor(), true);
    r.ui_gui(h);
    r.flush_ui(w, h);
    gl::BindVertexArray(0);
}

void SceneRenderer::present(int drawable_width, int drawable_height) {
    Impl& r = *impl_;
    if (!ok() || !r.fbo) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, r.fbo_width, r.fbo_height, 0, 0, drawable_width, drawable_height, GL_COLOR_BUFFER_BIT,
                        r.fbo_width == drawable_width && r.fbo_height == drawable_height ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::finish() const {
    if (ok()) gl::Finish();
}

FrameImage SceneRenderer::read_frame() const {
    const Impl& r = *impl_;
    FrameImage image;
    if (!ok() || !r.fbo) return image;
    image.width = r.fbo_width;
    image.height = r.fbo_height;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace fh
