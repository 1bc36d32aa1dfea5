#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <string>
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

// Per-instance attributes (locations 2..10): the model matrix's columns, the normal matrix's
// columns, the colour (linear, with alpha) and the emission (linear) with w = 1 for unlit.
const char* mesh_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec3 i_normal0;
layout(location = 7) in vec3 i_normal1;
layout(location = 8) in vec3 i_normal2;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec4 i_emission;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_emission;
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_color = i_color;
    v_emission = i_emission;
    gl_Position = u_view_proj * world;
})";

// Only depth: the shadow map.
const char* depth_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
uniform mat4 u_view_proj;
void main() {
    gl_Position = u_view_proj * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0));
})";

const char* depth_fs = R"(#version 330 core
void main() {}
)";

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

// Colours arrive linear; the frame is written in display gamma (2: see to_linear).
const char* mesh_fs_body = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_emission;
uniform vec3 u_light_direction;  // the way the light travels
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_camera;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;   // world to the map's [0, 1] cube
uniform vec4 u_shadow_sphere;   // the part of the world the map covers
uniform vec2 u_shadow_texel;    // x: one texel in world units, y: in map units
uniform float u_shadow_strength;
uniform int u_point_count;
uniform vec4 u_point_at[4];  // position, range
uniform vec3 u_point_color[4];
out vec4 o_color;

// How much of the sun reaches this point: one comparison filtered over four texels, so the
// edges come out soft, fading to full sun where the map ends.
// Built in two forms: with the shadow map and (for frames without one) without any of it, as
// a software rasteriser may run both sides of a branch.
float sunlight(vec3 world, vec3 n) {
#ifdef SHADOWS
    float edge = length(world - u_shadow_sphere.xyz) / u_shadow_sphere.w;
    if (edge >= 1.0) return 1.0;
    vec3 p = (u_shadow_matrix * vec4(world + n * (u_shadow_texel.x * 1.5), 1.0)).xyz;
    float lit = mix(1.0, texture(u_shadow_map, p), u_shadow_strength);
    return mix(lit, 1.0, smoothstep(0.8, 1.0, edge));
#else
    return 1.0;
#endif
}

#ifdef GROUND
// The ground's surface from generated tiling textures, as multipliers of its colour (stored
// halved): the chapter's own (grass, dry earth, snow, mud) read at two scales so its tiles do
// not repeat in view, giving way to a second where the slope is steep, the ground high or a
// broad patch of noise says so, and a fine detail layer over both that the scope brings out.
uniform sampler2D u_ground_a;
uniform sampler2D u_ground_b;
uniform sampler2D u_detail;
vec3 ground_albedo(vec3 base, vec3 n) {
    vec2 p = v_world.xz;
    vec3 a = texture(u_ground_a, p * 0.23).rgb * texture(u_ground_a, p * 0.047 + vec2(0.31, 0.67)).rgb * 4.0;
    vec3 b = texture(u_ground_b, p * 0.23).rgb * 2.0;
    float patches = texture(u_detail, p * 0.011).r + (1.0 - n.y) * 2.5 + v_world.y * 0.04;
    vec3 c = mix(a, b, smoothstep(0.58, 0.78, patches));
    float fine = texture(u_detail, p * 1.7).r * 0.6 + texture(u_detail, p * 6.1).r * 0.4;
    return base * c * (0.8 + 0.4 * fine);
}
#endif

void main() {
    vec3 c;
    if (v_emission.w > 0.5) {
        c = v_color.rgb + v_emission.rgb;
    } else {
        vec3 n = normalize(v_normal);
        float facing = dot(n, -u_light_direction);
        float sun = facing > 0.0 ? facing * sunlight(v_world, n) : 0.0;
        vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
        vec3 near = vec3(0.0);
        for (int i = 0; i < u_point_count; ++i) {
            vec3 d = u_point_at[i].xyz - v_world;
            float k = max(1.0 - length(d) / u_point_at[i].w, 0.0);
            near += u_point_color[i] * (k * k * max(dot(n, normalize(d)), 0.0));
        }
#ifdef GROUND
        vec3 albedo = ground_albedo(v_color.rgb, n);
#else
        vec3 albedo = v_color.rgb;
#endif
        c = albedo * (ambient + u_light_color * sun + near) + v_emission.rgb;
    }
    c = mix(u_fog_color, c, fog_visibility(length(v_world - u_camera)));
    o_color = vec4(sqrt(max(c, vec3(0.0))), v_color.a);
})";

// One oversized triangle made from gl_VertexID alone, with no vertex buffer. Its corners (-1,-1),
// (3,-1) and (-1,3) cover the whole -1 to 1 square, and the parts outside are clipped.
const char* sky_vs = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";

// Drawn after the opaque world at the far plane, so only open sky is shaded. Linear colours.
const char* sky_fs_body = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_camera;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;  // towards the sun
uniform vec3 u_sun_color;
uniform float u_sun_cos;       // cosine of the disc's radius; above 1 hides it
uniform float u_cloud_cover;
uniform vec3 u_cloud_color;
uniform vec2 u_cloud_drift;
uniform sampler2D u_clouds;
out vec4 o_color;
void main() {
    vec4 far = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_camera);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_top, pow(dir.y, 0.6))
                          : mix(u_horizon, u_ground, pow(min(-dir.y * 4.0, 1.0), 0.5));
    float toward = max(dot(dir, u_sun_direction), 0.0);
    float t2 = toward * toward, t4 = t2 * t2, t16 = t4 * t4 * t4 * t4;
    c += u_sun_color * (t16 * t16 * t16 * 0.35 + t4 * t2 * 0.06);
    if (dir.y > 0.0) {
        // Clouds on a plane overhead: two octaves of the tiling noise, thinning to the horizon.
        vec2 uv = dir.xz / (dir.y + 0.15) * 0.22 + u_cloud_drift;
        float n = texture(u_clouds, uv).r * 0.65 + texture(u_clouds, uv * 2.3 + vec2(0.37, 0.71)).r * 0.35;
        float cover = smoothstep(1.0 - u_cloud_cover - 0.12, 1.0 - u_cloud_cover + 0.22, n) * smoothstep(0.0, 0.12, dir.y);
        float disc = smoothstep(u_sun_cos - 0.00012, u_sun_cos + 0.00012, toward);
        c = mix(c, u_sun_color * 3.0 + vec3(0.6), disc * (1.0 - cover));
        vec3 cloud = u_cloud_color * (0.78 + 0.4 * t4) * mix(1.0, 0.72, n * u_cloud_cover);
        c = mix(c, cloud, cover * 0.92);
    }
    // Far off the air itself shows: at the horizon the sky is the fog's own colour, so what the
    // fog hides entirely (and is therefore not drawn) is not missed.
    if (u_fog_on == 1) c = mix(c, u_fog_color, 1.0 - smoothstep(0.02, 0.2, abs(dir.y)));
    o_color = vec4(sqrt(max(c, vec3(0.0))), 1.0);
})";

// Anti-aliasing of the finished world: luma edges found from the four diagonal neighbours,
// then a blend along the edge (the well-known FXAA approach, in a compact form).
const char* fxaa_fs = R"(#version 330 core
uniform sampler2D u_frame;
uniform vec2 u_texel;
out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(ivec2 p, ivec2 last) { return texelFetch(u_frame, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy), last = textureSize(u_frame, 0) - 1;
    vec3 m = texelFetch(u_frame, p, 0).rgb;
    float lnw = luma(at(p + ivec2(-1, -1), last)), lne = luma(at(p + ivec2(1, -1), last));
    float lsw = luma(at(p + ivec2(-1, 1), last)), lse = luma(at(p + ivec2(1, 1), last));
    float lm = luma(m);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        o_color = vec4(m, 1.0);
        return;
    }
    vec2 uv = (vec2(p) + 0.5) * u_texel;
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    // The two nearer reads along the edge only: the wider pair costs as much again on a
    // software rasteriser and rarely changes the result.
    vec3 a = 0.5 * (texture(u_frame, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(u_frame, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    o_color = vec4(a, 1.0);
})";

const char* particle_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_look;  // x: the particle's own 0..1 seed, y: its look
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
out vec2 v_look;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_world = a_position;
    v_look = a_look;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
})";

// Colours arrive in display gamma and are lit and fogged in linear terms. A soft particle
// falls off smoothly to its rim; a puff is eaten into by the tiling noise (each particle
// reads its own part of it), so smoke and dust are ragged, not discs; a streak is soft across
// and fades from its head to its tail. Glowing particles are added to what lies behind.
const char* particle_fs_body = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
in vec2 v_look;
uniform vec3 u_camera;
uniform vec3 u_light;  // what lights a lit particle, linear; 1 for glowing ones
uniform int u_additive;
uniform sampler2D u_noise;
out vec4 o_color;
void main() {
    vec2 q = v_uv * 2.0 - 1.0;
    float a;
    if (v_look.y < 0.5) {
        a = clamp(1.0 - dot(q, q), 0.0, 1.0);
        a *= a;
    } else if (v_look.y < 1.5) {
        vec2 at = v_uv * 0.45 + v_look.x * vec2(5.3, 3.7);
        float n = texture(u_noise, at).r * 0.7 + texture(u_noise, at * 2.7).r * 0.3;
        a = clamp((1.0 - length(q)) * 2.2 - (1.0 - n) * 1.3, 0.0, 1.0);
    } else {
        a = clamp(1.0 - q.x * q.x, 0.0, 1.0) * v_uv.y;
    }
    a *= v_color.a;
    if (a <= 0.004) discard;
    float seen = fog_visibility(length(v_world - u_camera));
    vec3 c = v_color.rgb * v_color.rgb * u_light;
    if (u_additive == 1) {
        o_color = vec4(sqrt(c) * seen, a);
    } else {
        c = mix(u_fog_color, c, seen);
        o_color = vec4(sqrt(max(c, vec3(0.0))), a);
    }
})";

// Grass, reeds and shrubs near the post: crossed cards of generated blades, one instanced
// draw, swaying in the wind more towards their tips. Per instance: where it stands and its
// size, its turn, sway phase and width, its colour.
const char* tuft_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 i_place;
layout(location = 3) in vec4 i_shape;
layout(location = 4) in vec3 i_color;
uniform mat4 u_view_proj;
uniform float u_time;
out vec2 v_uv;
out vec3 v_world;
out vec3 v_color;
void main() {
    float c = cos(i_shape.x), s = sin(i_shape.x);
    vec3 p = a_position * vec3(i_shape.z, 1.0, i_shape.z) * i_place.w;
    p = vec3(c * p.x - s * p.z, p.y, s * p.x + c * p.z);
    float bend = a_uv.y * a_uv.y * i_place.w;
    p.x += sin(u_time * 1.7 + i_shape.y) * 0.1 * bend;
    p.z += sin(u_time * 1.21 + i_shape.y * 1.3) * 0.05 * bend;
    v_world = i_place.xyz + p;
    v_uv = a_uv;
    v_color = i_color;
    gl_Position = u_view_proj * vec4(v_world, 1.0);
})";

const char* tuft_fs_body = R"(
in vec2 v_uv;
in vec3 v_world;
in vec3 v_color;
uniform sampler2D u_blades;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_camera;
out vec4 o_color;
void main() {
    vec4 t = texture(u_blades, v_uv);
    if (t.a < 0.5) discard;
    // Lit as the ground under it, darker at the root where the blades shade each other.
    vec3 c = v_color * v_color * t.rgb * 2.0 * (u_ambient_sky + u_light_color * max(-u_light_direction.y, 0.0) * 0.85);
    c = mix(u_fog_color, c, fog_visibility(length(v_world - u_camera)));
    o_color = vec4(sqrt(max(c, vec3(0.0))), 1.0);
})";

// Maps pixels counted from the bottom-left to clip space: with a screen 800 wide, x = 0 gives -1,
// 400 gives 0 and 800 gives 1. Clip space also counts upwards, so y needs no flip.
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

// With u_alpha_only the red channel is read as coverage and scales only alpha, which lets glyphs
// take the text colour. Otherwise texture and vertex colour are multiplied.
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

std::string with_fog(const char* body, const char* defines = "") {
    return std::string("#version 330 core\n") + defines + fog_glsl + body;
}

// ---- geometry on the GPU ------------------------------------------------------------------------

// What each drawn copy of a mesh brings: locations 2..10 of the mesh program.
struct Instance {
    mat4 model;
    vec3 normal0, normal1, normal2;
    vec4 color;     // linear, with alpha
    vec4 emission;  // linear; w = 1 for unlit
};
constexpr GLuint first_instance_attribute = 2, instance_attributes = 9;

// Points the bound mesh's instance attributes at the bound instance buffer, from `offset` on
// (GL 3.3 has no base instance, so a run of instances is reached by its offset).
void point_instances(std::size_t offset) {
    auto at = [offset](std::size_t member) { return reinterpret_cast<void*>(offset + member); };
    constexpr GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        gl::VertexAttribPointer(first_instance_attribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(Instance, model) + c * sizeof(vec4)));
    gl::VertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal0)));
    gl::VertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal1)));
    gl::VertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal2)));
    gl::VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
}

// Wrapping and filtering of the bound 2D texture.
void texture_sampling(GLint wrap, GLint min_filter, GLint mag_filter) {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter);
}

// Scene colours are written in display gamma; light adds up in linear terms. The gamma is
// taken as 2 (a square in, a square root out): on a software rasteriser a power per pixel
// costs more than the whole of the rest of the lighting, and the difference from 2.2 is slight.
vec3 to_linear(vec3 c) {
    c = glm::max(c, vec3(0));
    return c * c;
}

// Smooth value noise on a lattice that wraps at the texture's edge, `octaves` of it from
// `first_period` cells across, each half as strong as the last; 0..1.
float tiling_noise(int x, int y, int size, int first_period, int octaves, std::uint32_t seed) {
    auto lattice = [seed](int i, int j, int period) {
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u + 0x9e3779b9u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
    };
    float v = 0, weight = 0.5f, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        const int period = first_period << octave;
        const float fx = float(x) * float(period) / float(size), fy = float(y) * float(period) / float(size);
        const int ix = int(fx), iy = int(fy);
        float tx = fx - float(ix), ty = fy - float(iy);
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const float a = lattice(ix, iy, period), b = lattice(ix + 1, iy, period), c = lattice(ix, iy + 1, period),
                    d = lattice(ix + 1, iy + 1, period);
        v += weight * ((a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty);
        total += weight;
        weight *= 0.5f;
    }
    return v / total;
}

// A small fixed sequence of draws in [0, 1) (xorshift), so what is scattered comes out the
// same every run.
struct Scatter {
    std::uint32_t state;
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / float(1u << 24);
    }
};

// The chapter grounds' materials are "ground_1" to "ground_4".
int ground_kind(const std::string& material) {
    if (material.size() != 8 || !material.starts_with("ground_")) return -1;
    const int n = material[7] - '1';
    return n >= 0 && n < 4 ? n : -1;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint32_t id = 0;  // the renderer's number for it, in the order meshes were made
    // In the mesh's own space; gather turns them into a world-space sphere for culling.
    vec3 bounds_min{0}, bounds_max{0};

    GpuMesh() = default;
    // The object owns raw GL names that its destructor deletes, so a copy would delete them twice.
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
        for (GLuint a = first_instance_attribute; a < first_instance_attribute + instance_attributes; ++a) {
            gl::EnableVertexAttribArray(a);
            gl::VertexAttribDivisor(a, 1);
        }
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
    vec2 look;  // seed, look
};
// Keeps the field names of ParticleVertex, because StreamBuffer::init finds the offsets by those
// names. Only the position differs, with two floats instead of three.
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
    // Records the attribute layout once, and has to run before the first fill. position_size is
    // the number of floats in V::position: 3 for particles, 2 for the UI. Locations 0, 1 and 2
    // match the inputs of the particle and UI vertex shaders. The layout refers to the buffer's
    // name, so fill can replace the contents without setting it up again.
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
    // Binds the buffer but not the vertex array, which the caller binds for its draw. V must be
    // the type given to init, or the recorded stride and offsets no longer fit the data.
    template <class V>
    void fill(const std::vector<V>& vertices) {
        // A fresh store each frame: the driver hands out new memory instead of waiting on
        // last frame's draw.
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
    }
};

using ShapeKey = std::tuple<int, float, float, float, float, float, int>;

// Renderers with equal keys share one GpuMesh, so whatever changes the geometry of a shared shape
// has to be part of the key. Floats are compared exactly: radii of 0.5 and 0.5001 make two meshes.
// Heights are absent because height fields get a mesh of their own.
ShapeKey shape_key(const MeshRenderer& r) {
    return {static_cast<int>(r.shape), r.size.x, r.size.y, r.size.z, r.radius, r.height, r.segments};
}

// What draw_view needs to know of a camera, copied out so that the fallback view, which has no
// camera, takes the same path. viewport holds x, y, width and height from the bottom-left, as GL
// takes them. The default mask of -1 has each bit set and so shows all layers.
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
    // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is inside
    // when -w <= x <= w and likewise for y and z; each of these inequalities is row 3 plus or
    // minus another row. Depth is taken to run from -w to w, as in GL.
    explicit Frustum(const mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With a unit normal the plane equation yields a distance in world units, which sees
        // compares with a radius.
        for (vec4& p : planes) p /= glm::length(vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a distance of -3
    // is out and -1 is kept. A sphere just outside a corner of the volume can pass, which costs a
    // draw but drops nothing visible.
    bool sees(vec3 centre, float radius) const {
        for (const vec4& p : planes)
            if (glm::dot(vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The result's y is the rectangle's bottom edge: on a screen 600 high, y = 10 with height 30
// becomes 600 - 10 - 30 = 560.
Rect to_bottom_left(const Rect& top_left, float screen_height) {
    return {top_left.x, screen_height - top_left.y - top_left.height, top_left.width, top_left.height};
}

// ui_text asks these in pairs: an anchor that is neither left nor right is centred across, and one
// that is neither upper nor lower is centred in height.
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
        // The same round shape with fewer segments, for when it covers few pixels; the shape
        // itself where it has no coarser form.
        const GpuMesh* coarse[2] = {nullptr, nullptr};
        std::unique_ptr<GpuMesh> own;  // height fields are not shared
        std::uint64_t seen = 0;
    };
    struct Item {
        const GpuMesh* mesh;
        const GpuMesh* coarse[2];
        mat4 model;
        glm::mat3 normal;
        vec4 color;     // linear, with alpha
        vec3 emission;  // linear
        bool unlit;
        bool casts;  // into the shadow map: lit solid things, not the ground itself
        int layer;
        vec3 centre;
        float radius;
        int ground;  // the chapter ground it is drawn as (0..3), or -1
    };
    struct Batch {
        GLuint texture;
        bool alpha_only;
        GLsizei first, count;
    };
    // The shadow map's place in the world for this frame.
    struct ShadowView {
        mat4 view_proj{1};
        mat4 lookup{1};  // world to [0, 1]
        vec4 sphere{0};
        float texel_world = 0;
    };

    World& world;
    std::string error;
    RenderStats stats;
    GlProgram mesh_program, shadowed_program, ground_program, shadowed_ground_program, tuft_program, depth_program, sky_program, particle_program, ui_program, fxaa_program;
    GLuint empty_vao = 0, white = 0, clouds = 0;
    static constexpr int ground_kinds = 4;  // grass, dry earth, snow, mud: the chapters' grounds
    GLuint ground_textures[ground_kinds * 2] = {};
    // The tufts about the post: one card mesh, their instances, the blades' texture.
    GLuint tuft_vao = 0, tuft_vbo = 0, tuft_ibo = 0, tuft_instances = 0, blades = 0;
    GLsizei tuft_count = 0;
    int tuft_kind = -1;
    vec3 tuft_centre{0};
    GLuint fbo = 0, color_rb = 0, depth_rb = 0;
    int fbo_width = 0, fbo_height = 0;
    // The world is drawn here first when it is anti-aliased on its way into `fbo`.
    GLuint scene_fbo = 0, scene_color = 0, scene_depth = 0;
    int scene_width = 0, scene_height = 0;
    // A world drawn smaller than the screen is anti-aliased at its own size here, then
    // scaled up into `fbo`.
    GLuint small_fbo = 0, small_rb = 0;
    int small_width = 0, small_height = 0;
    GLuint shadow_fbo = 0, shadow_map = 0;
    int shadow_state = 0;  // 0 not made yet, 1 ready, -1 the driver cannot make one
    static constexpr int shadow_size = 1024;
    StreamBuffer particle_buffer, ui_buffer;
    FontLibrary fonts;
    TextureCache textures;
    std::map<ShapeKey, std::unique_ptr<GpuMesh>> shapes;
    std::unordered_map<const MeshRenderer*, MeshEntry> entries;
    std::uint64_t frame = 0;
    std::uint32_t mesh_ids = 0;

    // Scratch reused from frame to frame.
    std::vector<Item> opaque, transparent, grounds;
    std::vector<Instance> instances;
    struct Run {
        const GpuMesh* mesh;
        GLsizei first, count;
    };
    std::vector<Run> runs;
    struct Pick {
        const GpuMesh* mesh;
        const Item* item;
    };
    std::vector<Pick> picked;
    std::vector<View> views;
    std::vector<ParticleSystem*> particle_systems;
    std::vector<ParticleVertex> particle_vertices, glowing_vertices, drawn_particles;  // quads, quads, triangles
    struct ParticleOrder {
        float distance;
        std::uint32_t first;  // of its quad in particle_vertices
    };
    std::vector<ParticleOrder> particle_order;
    std::vector<UiVertex> ui_vertices, ui_uploaded;
    std::vector<Batch> batches;
    // A label's glyph quads as last placed, kept while its text, face, size, box and colour
    // stay the same.
    struct LabelLayout {
        std::string text, font;
        float pixels = 0;
        Rect rect;
        TextAnchor anchor = TextAnchor::UpperLeft;
        Color color{0};
        GLuint texture = 0;
        std::vector<UiVertex> vertices;
        std::uint64_t seen = 0;
    };
    std::unordered_map<const Text*, LabelLayout> labels;
    // One instance buffer per part of the frame (the shadow map, each view's solid and
    // see-through things), refilled only when what it holds changed since the last frame.
    struct InstanceBuffer {
        GLuint vbo = 0;
        std::vector<Instance> held;
    };
    std::vector<InstanceBuffer> instance_buffers;
    std::size_t instance_slot = 0;  // the buffer draw_items fills next
    std::vector<Canvas*> canvases;
    std::vector<vec2> fill;
    vec3 light_direction{0}, light_color{0};
    struct PointLight {
        vec3 position, color;  // linear, intensity included
        float range, distance;
    };
    std::vector<PointLight> point_lights;
    static constexpr int max_point_lights = 4;
    bool have_light = false, light_shadows = false;
    ShadowView shadow;  // as the map was last drawn
    std::uint64_t shadow_frame = 0;
    bool shadow_on = false;
    bool textured_ground = true;

    bool init();
    void make_clouds();
    void make_ground_textures();
    void make_tufts();
    // Scatters the tufts of the chapter ground `kind` about `centre` on ground at `height`.
    void plant_tufts(int kind, vec3 centre);
    void draw_tufts(const View& v);
    void ensure_target(int w, int h);
    void ensure_scene_target(int w, int h);
    void ensure_small_target(int w, int h);
    bool ensure_shadow_map();
    const MeshEntry& gpu_mesh(MeshRenderer& r);
    void gather();
    void collect_views(int w, int h);
    const View* main_view() const;
    // Fits the shadow map to the view and redraws it when due; false when there is none.
    bool update_shadow_map(const View& v);
    void draw_shadow_map(const ShadowView& fit, const View& v);
    ShadowView fit_shadow(const View& v) const;
    void draw_view(const View& v);
    void draw_sky(const View& v);
    // Culls `items` for the view (layers, frustum, fog) and draws what is left, one instanced
    // call per run of one shape.
    void draw_items(const View& v, const Frustum& f, const std::vector<Item>& items, bool casters);
    void draw_particles(const View& v);
    void anti_alias(GLuint into, int w, int h);
    void set_fog(const GlProgram& p, bool linear) const;

    // UI, in pixels from the bottom-left.
    void ui_triangle(GLuint texture, bool alpha_only, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void ui_quad(GLuint texture, bool alpha_only, const Rect& r, vec2 uv0, vec2 uv1, Color color);
    void ui_text(std::string_view text, std::string_view font, float pixels, const Rect& r, TextAnchor anchor, bool wrap,
                 Color color);
    void ui_widgets(GameObject& o, float scale, bool root);
    void ui_label(const Text& text, const FittedText& fit, float pixels, const Rect& r);
    // Narrows `open` to the part of the screen the UI leaves to the world: a full-screen
    // opaque picture hides all of it, a picture kept to its aspect with opaque edges carried
    // to the screen's (the scope) hides all but its own square.
    void find_cover(GameObject& o, bool root, Rect screen, Rect& open);
    Rect world_open = {};  // where the world shows this frame, in the world's own pixels
    float world_scale = 1;  // the world's pixels per screen pixel
    void ui_image(const Image& image, const Rect& r);
    void ui_gui(int screen_height);
    void flush_ui(int w, int h);
};

bool SceneRenderer::Impl::init() {
    std::string why;
    if (!mesh_program.build(mesh_vs, with_fog(mesh_fs_body).c_str(), &why) ||
        !shadowed_program.build(mesh_vs, with_fog(mesh_fs_body, "#define SHADOWS\n").c_str(), &why) ||
        !ground_program.build(mesh_vs, with_fog(mesh_fs_body, "#define GROUND\n").c_str(), &why) ||
        !shadowed_ground_program.build(mesh_vs, with_fog(mesh_fs_body, "#define SHADOWS\n#define GROUND\n").c_str(), &why) ||
        !tuft_program.build(tuft_vs, with_fog(tuft_fs_body).c_str(), &why) ||
        !depth_program.build(depth_vs, depth_fs, &why) || !sky_program.build(sky_vs, with_fog(sky_fs_body).c_str(), &why) ||
        !fxaa_program.build(sky_vs, fxaa_fs, &why) ||
        !particle_program.build(particle_vs, with_fog(particle_fs_body).c_str(), &why) ||
        !ui_program.build(ui_vs, ui_fs, &why)) {
        error = "renderer shaders: " + why;
        return false;
    }
    gl::GenVertexArrays(1, &empty_vao);
    const unsigned char px[4] = {255, 255, 255, 255};
    white = textures.put("\x01white", px, 1, 1).id;
    particle_buffer.init<ParticleVertex>(3);
    gl::BindVertexArray(particle_buffer.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, particle_buffer.vbo);
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<void*>(offsetof(ParticleVertex, look)));
    gl::BindVertexArray(0);
    ui_buffer.init<UiVertex>(2);
    make_clouds();
    make_ground_textures();
    make_tufts();
    return true;
}

// A tiling field of soft noise for the clouds: value noise on a wrapping lattice, four
// octaves, made once.
void SceneRenderer::Impl::make_clouds() {
    constexpr int size = 128;
    std::vector<unsigned char> texels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texels[static_cast<std::size_t>(y * size + x)] =
                static_cast<unsigned char>(std::clamp(tiling_noise(x, y, size, 4, 4, 0), 0.f, 1.f) * 255.f);
    gl::GenTextures(1, &clouds);
    gl::BindTexture(GL_TEXTURE_2D, clouds);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    texture_sampling(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

// The grounds' tiling textures, as multipliers of the ground's colour (halved, so 2 is white):
// per chapter its own surface and the one that shows through it in patches and on slopes.
void SceneRenderer::Impl::make_ground_textures() {
    constexpr int size = 256;
    using Paint = vec3 (*)(float broad, float fine, float ridge);
    static constexpr Paint paints[ground_kinds * 2] = {
        // grass: greens from cool to sunlit, with darker blades
        [](float n, float f, float) { return glm::mix(vec3(0.78f, 0.92f, 0.72f), vec3(1.2f, 1.1f, 0.78f), n) * (0.72f + 0.56f * f); },
        // dry earth: dust and clods, cracked
        [](float n, float f, float r) {
            return glm::mix(vec3(0.85f, 0.8f, 0.74f), vec3(1.15f, 1.05f, 0.92f), n) * (0.88f + 0.24f * f) *
                   (1 - 0.45f * glm::smoothstep(0.9f, 0.97f, r));
        },
        // snow: soft drifts, bluish in their hollows
        [](float n, float f, float) { return glm::mix(vec3(0.9f, 0.94f, 1.0f), vec3(1.05f, 1.05f, 1.04f), n) * (0.95f + 0.1f * f); },
        // mud: dark and wet, with standing water
        [](float n, float f, float) {
            const vec3 mud = glm::mix(vec3(0.7f, 0.68f, 0.66f), vec3(1.05f, 0.98f, 0.9f), n) * (0.84f + 0.32f * f);
            return glm::mix(mud, vec3(1.2f, 1.24f, 1.32f), glm::smoothstep(0.7f, 0.74f, n));
        },
        // under the grass: bare brown earth
        [](float n, float f, float) { return vec3(1.45f, 1.0f, 1.15f) * (0.8f + 0.25f * n + 0.2f * f); },
        // among the dust: dry, yellowed grass
        [](float n, float f, float) { return vec3(0.95f, 1.05f, 0.7f) * (0.75f + 0.2f * n + 0.35f * f); },
        // through the snow: grey rock
        [](float n, float f, float r) { return vec3(0.55f, 0.56f, 0.58f) * (0.8f + 0.3f * n + 0.15f * f) * (1 - 0.3f * glm::smoothstep(0.85f, 0.95f, r)); },
        // in the marsh: green moss
        [](float n, float f, float) { return vec3(0.8f, 1.15f, 0.7f) * (0.75f + 0.25f * n + 0.3f * f); },
    };
    std::vector<unsigned char> texels(static_cast<std::size_t>(size * size * 3));
    gl::GenTextures(ground_kinds * 2, ground_textures);
    for (int k = 0; k < ground_kinds * 2; ++k) {
        const auto seed = static_cast<std::uint32_t>(k + 1) * 7919u;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float broad = tiling_noise(x, y, size, 4, 4, seed), fine = tiling_noise(x, y, size, 32, 2, seed + 1);
                const float ridge = 1 - std::abs(2 * tiling_noise(x, y, size, 8, 3, seed + 2) - 1);
                const vec3 m = glm::clamp(paints[k](broad, fine, ridge) * 0.5f, vec3(0), vec3(1));
                unsigned char* t = &texels[static_cast<std::size_t>((y * size + x) * 3)];
                for (int c = 0; c < 3; ++c) t[c] = static_cast<unsigned char>(std::lround(m[c] * 255));
            }
        gl::BindTexture(GL_TEXTURE_2D, ground_textures[k]);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        texture_sampling(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
        gl::GenerateMipmap(GL_TEXTURE_2D);
    }
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

// The card mesh (two quads crossed at right angles, standing on y = 0, one high) and the
// blades drawn on it: tapering, leaning, each a little lighter towards its tip.
void SceneRenderer::Impl::make_tufts() {
    const float quads[] = {-0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 1, 0, 0.5f, 1, 0, 1, 1, -0.5f, 1, 0, 0, 1,
                           0, 0, -0.5f, 0, 0, 0, 0, 0.5f, 1, 0, 0, 1, 0.5f, 1, 1, 0, 1, -0.5f, 0, 1};
    const std::uint16_t corners[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    gl::GenVertexArrays(1, &tuft_vao);
    gl::GenBuffers(1, &tuft_vbo);
    gl::GenBuffers(1, &tuft_ibo);
    gl::GenBuffers(1, &tuft_instances);
    gl::BindVertexArray(tuft_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, tuft_vbo);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof quads, quads, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, tuft_ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, tuft_instances);
    constexpr GLsizei stride = 11 * sizeof(float);
    for (GLuint a = 2; a <= 4; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    gl::VertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    gl::BindVertexArray(0);

    constexpr int size = 128;
    std::vector<unsigned char> texels(static_cast<std::size_t>(size * size * 4), 0);
    Scatter next{0x2545f491u};
    for (int blade = 0; blade < 16; ++blade) {
        const float root = 0.15f + 0.7f * next(), lean = (next() - 0.5f) * 0.5f, tall = 0.55f + 0.45f * next();
        const float width = 0.035f + 0.03f * next();
        for (int y = 0; y < size; ++y) {
            const float t = (float(y) + 0.5f) / size / tall;  // texture rows go up from the root
            if (t >= 1) break;
            const float centre = root + lean * t * t, half = width * (1 - t);
            for (int x = 0; x < size; ++x) {
                const float u = (float(x) + 0.5f) / size;
                if (std::abs(u - centre) > half) continue;
                unsigned char* p = &texels[static_cast<std::size_t>((y * size + x) * 4)];
                const auto shade = static_cast<unsigned char>(std::lround((0.55f + 0.6f * t) * 0.5f * 255));
                p[0] = p[1] = p[2] = shade;
                p[3] = 255;
            }
        }
    }
    gl::GenTextures(1, &blades);
    gl::BindTexture(GL_TEXTURE_2D, blades);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    texture_sampling(GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

// A few hundred tufts in a ring about the post, clear of the player's feet: grass in the
// valley, dry grass on the plains, sparse dead stalks in the snow, tall reeds in the marsh.
void SceneRenderer::Impl::plant_tufts(int kind, vec3 centre) {
    struct Growth {
        int count;
        float low, high, width;  // height range, width for its height
        vec3 colour;
    };
    static constexpr Growth growths[ground_kinds] = {{520, 0.35f, 0.75f, 1.2f, {0.44f, 0.6f, 0.24f}},
                                                     {380, 0.35f, 0.8f, 1.1f, {0.8f, 0.7f, 0.42f}},
                                                     {120, 0.3f, 0.6f, 0.8f, {0.62f, 0.56f, 0.44f}},
                                                     {300, 0.7f, 1.2f, 0.55f, {0.46f, 0.5f, 0.26f}}};
    const Growth& g = growths[kind];
    Scatter next{0x9e3779b9u};
    std::vector<float> data;
    data.reserve(static_cast<std::size_t>(g.count) * 11);
    for (int i = 0; i < g.count; ++i) {
        const float angle = 6.2831853f * next(), r = 3.f + 24.f * next();  // thicker near the post
        const float tall = g.low + (g.high - g.low) * next(), tint = 0.8f + 0.4f * next();
        const vec3 c = glm::min(g.colour * tint, vec3(1));
        data.insert(data.end(), {centre.x + r * std::cos(angle), centre.y, centre.z + r * std::sin(angle), tall,
                                 6.2831853f * next(), 6.2831853f * next(), g.width, 0, c.r, c.g, c.b});
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, tuft_instances);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    ++stats.uploads;
    tuft_count = g.count;
    tuft_kind = kind;
    tuft_centre = centre;
}

void SceneRenderer::Impl::draw_tufts(const View& v) {
    if (!(v.culling_mask & 1) || v.proj[3][3] != 0) return;
    // Where the player stands: on the highest ground top below the eye (a level may lay more
    // than one); planted again for another level or post.
    const Item* under = nullptr;
    float top = -std::numeric_limits<float>::infinity();
    for (const Item& g : grounds) {
        const float y = vec3(g.model * vec4(g.mesh->bounds_max, 1)).y;
        if (y <= v.position.y && y > top && glm::length(vec2(g.centre.x - v.position.x, g.centre.z - v.position.z)) < g.radius) {
            top = y;
            under = &g;
        }
    }
    if (!under) return;
    const vec3 post(v.position.x, top, v.position.z);
    if (tuft_kind != under->ground || std::abs(top - tuft_centre.y) > 0.05f || glm::length(post - tuft_centre) > 80)
        plant_tufts(under->ground, post);
    const RenderSettings& settings = world.system<RenderSettings>();
    tuft_program.use();
    tuft_program.set(tuft_program.uniform("u_view_proj"), v.view_proj);
    tuft_program.set(tuft_program.uniform("u_camera"), v.position);
    tuft_program.set(tuft_program.uniform("u_time"), static_cast<float>(std::fmod(world.time().now, 1000.0)));
    tuft_program.set(tuft_program.uniform("u_light_direction"), light_direction);
    tuft_program.set(tuft_program.uniform("u_light_color"), light_color);
    tuft_program.set(tuft_program.uniform("u_ambient_sky"), to_linear(vec3(settings.ambient_light)));
    tuft_program.set(tuft_program.uniform("u_blades"), 0);
    set_fog(tuft_program, true);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, blades);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(tuft_vao);
    gl::DrawElementsInstanced(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, nullptr, tuft_count);
    stats.triangles += 4 * tuft_count;
    ++stats.draw_calls;
    gl::Enable(GL_CULL_FACE);
}

namespace {

// A framebuffer of renderbuffers at w x h: colour, and depth when `depth` is given.
void renderbuffer_target(GLuint& fbo, GLuint& color, GLuint* depth, int w, int h, const char* what) {
    if (!fbo) {
        gl::GenFramebuffers(1, &fbo);
        gl::GenRenderbuffers(1, &color);
        if (depth) gl::GenRenderbuffers(1, depth);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depth) {
        gl::BindRenderbuffer(GL_RENDERBUFFER, *depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log_line(std::string(what) + " incomplete");
}

// The part of `r` a picture kept to its aspect fills, centred.
Rect kept_to_aspect(const Rect& r, const GlTexture& t) {
    const float aspect = float(t.width) / float(t.height);
    Rect place = r;
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
        place.width = r.height * aspect;
        place.x = r.x + (r.width - place.width) * 0.5f;
    } else {
        place.height = r.width / aspect;
        place.y = r.y + (r.height - place.height) * 0.5f;
    }
    return place;
}

}  // namespace

void SceneRenderer::Impl::ensure_target(int w, int h) {
    if (fbo && w == fbo_width && h == fbo_height) return;
    renderbuffer_target(fbo, color_rb, &depth_rb, w, h, "render target");
    fbo_width = w;
    fbo_height = h;
}

void SceneRenderer::Impl::ensure_scene_target(int w, int h) {
    if (scene_fbo && w == scene_width && h == scene_height) return;
    if (!scene_fbo) {
        gl::GenFramebuffers(1, &scene_fbo);
        gl::GenTextures(1, &scene_color);
        gl::GenRenderbuffers(1, &scene_depth);
    }
    gl::BindTexture(GL_TEXTURE_2D, scene_color);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    texture_sampling(GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindRenderbuffer(GL_RENDERBUFFER, scene_depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_color, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log_line("scene target incomplete");
    scene_width = w;
    scene_height = h;
}

void SceneRenderer::Impl::ensure_small_target(int w, int h) {
    if (small_fbo && w == small_width && h == small_height) return;
    renderbuffer_target(small_fbo, small_rb, nullptr, w, h, "scaled target");
    small_width = w;
    small_height = h;
}

bool SceneRenderer::Impl::ensure_shadow_map() {
    if (shadow_state != 0) return shadow_state > 0;
    gl::GenTextures(1, &shadow_map);
    gl::BindTexture(GL_TEXTURE_2D, shadow_map);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size, shadow_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    texture_sampling(GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::GenFramebuffers(1, &shadow_fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map, 0);
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log_line("shadow map incomplete; drawing without shadows");
        shadow_state = -1;
        return false;
    }
    shadow_state = 1;
    return true;
}

const SceneRenderer::Impl::MeshEntry& SceneRenderer::Impl::gpu_mesh(MeshRenderer& r) {
    MeshEntry& e = entries[&r];
    const HandleBits bits = component_handle_bits(&r);
    const bool field = r.shape == MeshShape::HeightField;
    const ShapeKey key = shape_key(r);
    const bool same = e.mesh && e.bits == bits && e.key == key &&
                      (!field || (e.heights == r.heights.data() && e.heights_size == r.heights.size() &&
                                  e.resolution == r.resolution));
    e.seen = frame;
    if (same) return e;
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
        e.own->id = ++mesh_ids;
        e.mesh = e.own.get();
    } else {
        e.own.reset();
        auto& shared = shapes[key];
        if (!shared) {
            shared = std::make_unique<GpuMesh>();
            shared->upload(r.mesh());
            shared->id = ++mesh_ids;
        }
        e.mesh = shared.get();
    }
    e.coarse[0] = e.coarse[1] = e.mesh;
    const bool round = r.shape == MeshShape::Sphere || r.shape == MeshShape::Capsule || r.shape == MeshShape::Cylinder ||
                       r.shape == MeshShape::Cone;
    for (int level = 0; round && level < 2; ++level) {
        MeshDesc coarse = r.desc();
        coarse.segments = std::max(r.segments >> (level + 1), level == 0 ? 8 : 6);
        if (coarse.segments >= r.segments) continue;
        ShapeKey k = key;
        std::get<6>(k) = coarse.segments;
        auto& shared = shapes[k];
        if (!shared) {
            shared = std::make_unique<GpuMesh>();
            shared->upload(build_mesh(coarse));
            shared->id = ++mesh_ids;
        }
        e.coarse[level] = shared.get();
    }
    return e;
}

void SceneRenderer::Impl::gather() {
    opaque.clear();
    transparent.clear();
    grounds.clear();
    particle_systems.clear();
    point_lights.clear();
    have_light = false;
    light_shadows = false;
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
                const MeshEntry& entry = gpu_mesh(r);
                const GpuMesh* mesh = entry.mesh;
                if (!mesh || mesh->count == 0) continue;
                const Material& m = r.drawn_material();
                const mat4 model = o->transform().local_to_world();
                const vec3 half = (mesh->bounds_max - mesh->bounds_min) * 0.5f;
                const float scale = std::max({glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
                // A glow material shows its tint, which is faded in and out through its alpha.
                const bool tinted = m.has_color("_TintColor");
                const Color color = tinted ? m.get_color("_TintColor") : m.color();
                const std::string& shader = m.shader();
                const bool unlit = tinted || shader.find("unlit") != std::string::npos || shader.find("Unlit") != std::string::npos;
                Item item{mesh,
                          {entry.coarse[0], entry.coarse[1]},
                          model,
                          glm::inverseTranspose(glm::mat3(model)),
                          vec4(to_linear(vec3(color)), color.a),
                          to_linear(vec3(m.get_color("_EmissionColor", Color(0)))),
                          unlit,
                          !unlit && r.shape != MeshShape::HeightField,
                          o->layer(),
                          vec3(model * vec4((mesh->bounds_min + mesh->bounds_max) * 0.5f, 1)),
                          glm::length(half) * scale,
                          ground_kind(r.material_name)};
                (item.ground >= 0 ? grounds : color.a < 0.999f ? transparent : opaque).push_back(item);
            } else if (type == &particle_type) {
                auto& p = static_cast<ParticleSystem&>(*c);
                if (p.enabled() && p.particle_count() > 0) particle_systems.push_back(&p);
            } else if (type == &light_type) {
                auto& l = static_cast<Light&>(*c);
                if (!l.enabled()) continue;
                if (l.type == LightType::Point) {
                    // A light beside a particle effect (a muzzle flash, a blast) shines and
                    // fades with it.
                    const ParticleSystem* effect = o->get_component<ParticleSystem>();
                    const float strength = effect ? effect->strength() : 1.f;
                    if (strength > 0 && l.intensity > 0 && l.range > 0)
                        point_lights.push_back({o->transform().position(), to_linear(vec3(l.color)) * (l.intensity * strength),
                                                l.range, 0});
                    continue;
                }
                if (have_light || l.type != LightType::Directional) continue;
                light_direction = glm::normalize(o->transform().forward());
                light_color = to_linear(vec3(l.color)) * l.intensity;
                light_shadows = l.shadows;
                have_light = true;
            }
        }
    }
    if (!have_light) {
        // A scene without a sun still reads: light from above and a little behind the default view.
        light_direction = glm::normalize(vec3(0.3f, -1.f, 0.5f));
        light_color = to_linear(vec3(0.9f));
    }
    // Renderers gone for a while give their entries back.
    if (frame % 256 == 0) {
        std::erase_if(entries, [this](const auto& kv) { return kv.second.seen + 2 < frame; });
        std::erase_if(labels, [this](const auto& kv) { return kv.second.seen + 2 < frame; });
    }
}

// Fills views in drawing order from the enabled cameras and makes sure there is at least one, so a
// world without cameras still shows something.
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
    // Lower depth draws first and higher depth paints over it. The sort is stable, so cameras of
    // equal depth keep the order in which Camera::all gave them.
    std::stable_sort(views.begin(), views.end(), [](const View& a, const View& b) { return a.depth < b.depth; });
    // A camera that clears the whole screen hides every one drawn before it (the player's views
    // under a film camera), so those are not drawn at all.
    for (std::size_t i = views.size(); i-- > 1;) {
        // The walk goes from the last view down to index 1: with three views, i is 2 and then 1.
        // Index 0 has nothing before it to hide.
        const View& top = views[i];
        const bool opaque_clear = top.clear == CameraClear::Skybox || top.clear == CameraClear::SolidColor;
        // The sizes must match exactly. A viewport that is off by a fraction only means that the
        // views beneath are drawn as well.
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
        // Left-handed with depth from -1 to 1, the range Frustum expects.
        v.proj = glm::perspectiveLH_NO(glm::radians(60.f), h > 0 ? float(w) / float(h) : 1.f, 0.3f, 1000.f);
        v.viewport = {0, 0, float(w), float(h)};
        views.push_back(v);
    }
    // Done last, so that camera views and the fallback both get it. Vectors are columns, so the
    // view matrix applies first.
    for (View& v : views) v.view_proj = v.proj * v.view;
}

// The view the shadows are fitted to: of the views that draw a world of their own (they clear
// the screen first, unlike an overlay such as the gun's), the one that covers the most of the
// screen, the later of equals as it is drawn on top.
const View* SceneRenderer::Impl::main_view() const {
    const View* best = nullptr;
    for (const View& v : views) {
        if (v.clear != CameraClear::Skybox && v.clear != CameraClear::SolidColor) continue;
        if (!best || v.viewport.z * v.viewport.w >= best->viewport.z * best->viewport.w) best = &v;
    }
    return best;
}

// One shadow map a frame, over a sphere of fixed size along the main view. The sphere sits
// where the view's pixels are about as large as the map's texels: near the player in the wide
// view, out at the target through the scope's narrow one, so both get shadows of the same
// sharpness. Its size never changes and its centre moves in whole texels of the map, so the
// shadows stand still while the view turns.
SceneRenderer::Impl::ShadowView SceneRenderer::Impl::fit_shadow(const View& v) const {
    ShadowView fit;
    constexpr float radius = 40;
    const vec3 l = light_direction;
    // How far towards the sun casters are looked for: far enough for a tall tree's shadow to
    // reach the sphere (longer as the sun sinks), no further.
    const float elevation = std::max(-l.y, 0.1f);
    const float reach = std::clamp(30.f * std::sqrt(1 - elevation * elevation) / elevation, 20.f, 150.f);
    const float tan_half = v.proj[3][3] == 0 && v.proj[1][1] > 0 ? 1.f / v.proj[1][1] : 0.577f;
    const float along = std::clamp(11.5f / std::max(tan_half, 1e-3f), radius * 0.8f, 400.f);
    const vec3 centre = v.position + v.rotation * axis::forward * along;
    const mat4 turn = glm::lookAtRH(vec3(0), l, std::abs(l.y) > 0.99f ? vec3(1, 0, 0) : vec3(0, 1, 0));
    const float texel = 2 * radius / float(shadow_size);
    vec3 at = vec3(turn * vec4(centre, 1));
    at.x = std::floor(at.x / texel) * texel;
    at.y = std::floor(at.y / texel) * texel;
    const mat4 view = glm::translate(mat4(1), -at) * turn;
    const mat4 proj = glm::orthoRH_NO(-radius, radius, -radius, radius, -(radius + reach), radius);
    fit.view_proj = proj * view;
    fit.lookup = glm::translate(mat4(1), vec3(0.5f)) * glm::scale(mat4(1), vec3(0.5f)) * fit.view_proj;
    fit.sphere = vec4(centre, radius);
    fit.texel_world = texel;
    return fit;
}



// The map is drawn every other frame: creatures move little in one frame, and until it is
// redrawn the last map is read with the placement it was drawn with, so it stays true to the
// world. A view that jumped (the scope raised, a film camera cut in) gets a fresh one at once.
bool SceneRenderer::Impl::update_shadow_map(const View& v) {
    const ShadowView fit = fit_shadow(v);
    const bool jumped = glm::length(vec3(fit.sphere) - vec3(shadow.sphere)) > fit.sphere.w * 0.25f ||
                        fit.view_proj[0] != shadow.view_proj[0] || fit.view_proj[1] != shadow.view_proj[1] ||
                        fit.view_proj[2] != shadow.view_proj[2];
    if (shadow_frame == 0 || jumped || frame >= shadow_frame + 2) {
        draw_shadow_map(fit, v);
        shadow = fit;
        shadow_frame = frame;
    }
    return true;
}

void SceneRenderer::Impl::draw_shadow_map(const ShadowView& fit, const View& v) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    gl::Viewport(0, 0, shadow_size, shadow_size);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    // The light's projection is right-handed, so the faces kept are the ones turned away from
    // the sun: the far side of each caster, which also keeps lit faces free of acne.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 4.f);
    depth_program.use();
    depth_program.set(depth_program.uniform("u_view_proj"), fit.view_proj);
    View light_view = v;
    light_view.view_proj = fit.view_proj;
    const int before = stats.meshes;
    instance_slot = 0;
    draw_items(light_view, Frustum(fit.view_proj), opaque, true);
    stats.shadow_casters += stats.meshes - before;
    stats.meshes = before;
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::set_fog(const GlProgram& p, bool linear) const {
    const RenderSettings& s = world.system<RenderSettings>();
    p.set(p.uniform("u_fog_on"), s.fog ? 1 : 0);
    p.set(p.uniform("u_fog_mode"), static_cast<int>(s.fog_mode));
    p.set(p.uniform("u_fog_params"), vec3(s.fog_start, s.fog_end, s.fog_density));
    p.set(p.uniform("u_fog_color"), linear ? to_linear(vec3(s.fog_color)) : vec3(s.fog_color));
}

void SceneRenderer::Impl::draw_items(const View& v, const Frustum& f, const std::vector<Item>& items,
                                     bool casters) {
    instances.clear();
    runs.clear();
    // What the fog hides entirely is left out (not for the shadow map: the eye is elsewhere).
    const float hidden = casters ? std::numeric_limits<float>::infinity()
                                 : world.system<RenderSettings>().fog_hidden_distance();
    // Pixels across per unit of size at unit distance, in the eye's view.
    // The shadow map's texels do not shrink with the world's render scale, so neither do its casters.
    const float view_height = casters ? v.viewport.w / world_scale : v.viewport.w;
    const float pixels = v.proj[3][3] == 0 ? view_height * 0.5f * v.proj[1][1] : std::numeric_limits<float>::infinity();
    picked.clear();
    for (const Item& item : items) {
        if (!(v.culling_mask & (1 << item.layer))) continue;
        if (casters && !item.casts) continue;
        if (!f.sees(item.centre, item.radius)) continue;
        const float distance = glm::length(item.centre - v.position);
        if (distance - item.radius > hidden) continue;
        // How large it shows: under about a pixel it is left out, small round things are drawn
        // with fewer segments. The shadow map's soft edges hide coarser shapes sooner, and the
        // shadow of a thing a few pixels across is not missed.
        float across = distance > item.radius ? item.radius * pixels / distance : std::numeric_limits<float>::infinity();
        if (casters) across *= 0.5f;
        if (across < (casters ? 2.f : 0.75f)) continue;
        const GpuMesh* mesh = across < 24 ? item.coarse[1] : across < 80 ? item.coarse[0] : item.mesh;
        picked.push_back({mesh, &item});
    }
    if (picked.empty()) return;
    // Opaque things one shape after another, so each shape is one instanced draw; see-through
    // ones keep their order.
    if (&items == &opaque)
        std::stable_sort(picked.begin(), picked.end(), [](const Pick& a, const Pick& b) { return a.mesh->id < b.mesh->id; });
    for (const Pick& p : picked) {
        const Item& item = *p.item;
        if (runs.empty() || runs.back().mesh != p.mesh) runs.push_back({p.mesh, static_cast<GLsizei>(instances.size()), 0});
        ++runs.back().count;
        instances.push_back({item.model, item.normal[0], item.normal[1], item.normal[2], item.color,
                             vec4(item.emission, item.unlit ? 1.f : 0.f)});
    }
    if (instance_buffers.size() <= instance_slot) instance_buffers.resize(instance_slot + 1);
    InstanceBuffer& buffer = instance_buffers[instance_slot];
    if (!buffer.vbo) gl::GenBuffers(1, &buffer.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    static_assert(sizeof(Instance) == sizeof(float) * 33, "compared byte for byte");
    if (buffer.held.size() != instances.size() ||
        std::memcmp(buffer.held.data(), instances.data(), instances.size() * sizeof(Instance)) != 0) {
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                       GL_DYNAMIC_DRAW);
        buffer.held = instances;
        ++stats.uploads;
    }
    for (const Run& run : runs) {
        gl::BindVertexArray(run.mesh->vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
        point_instances(static_cast<std::size_t>(run.first) * sizeof(Instance));
        gl::DrawElementsInstanced(GL_TRIANGLES, run.mesh->count, GL_UNSIGNED_INT, nullptr, run.count);
        stats.meshes += run.count;
        stats.triangles += run.mesh->count / 3 * run.count;
        ++stats.draw_calls;
    }
}

void SceneRenderer::Impl::draw_particles(const View& v) {
    particle_vertices.clear();
    glowing_vertices.clear();
    particle_order.clear();
    const vec3 right = v.rotation * axis::right, up = v.rotation * axis::up;
    // Screen height per unit of size at unit distance: a particle that would fill much of the
    // view (the camera inside a puff, a film camera beside a splash) fades away instead of
    // covering it.
    const float across = v.proj[3][3] == 0 ? v.proj[1][1] : 0.f;
    for (ParticleSystem* p : particle_systems) {
        if (!(v.culling_mask & (1 << p->game_object().layer()))) continue;
        const bool streak = p->look == ParticleLook::Streak;
        const float look = static_cast<float>(static_cast<int>(p->look));
        auto& out = p->additive ? glowing_vertices : particle_vertices;
        const mat4 space = p->local_space ? p->transform().local_to_world() : mat4(1);
        for (const Particle& local : p->particles()) {
            Particle q = local;
            if (p->local_space) {
                q.position = vec3(space * vec4(local.position, 1));
                q.velocity = vec3(space * vec4(local.velocity, 0));
            }
            const float size = p->size_now(q);
            Color color = p->colour_now(q);
            const vec3 to_eye = v.position - q.position;
            const float distance = glm::length(to_eye);
            if (across > 0 && distance > 1e-4f) {
                const float cover = size * across / distance;  // of the view's half height
                color.a *= std::clamp((1.2f - cover) / 0.6f, 0.f, 1.f);
                // Smoke, dust and blood right at the lens thin out too; glowing flashes may blind.
                if (!p->additive) color.a *= glm::smoothstep(0.4f, 2.f, distance);
            }
            if (color.a <= 0.004f || size <= 0) continue;
            vec3 r = right * (size * 0.5f), u = up * (size * 0.5f), centre = q.position;
            const float speed = glm::length(q.velocity);
            if (streak && speed > 1e-3f && distance > 1e-4f) {
                // Along the flight, as long as the last `stretch` seconds of it (never back
                // past where it was born), the head where the particle is; across, turned to
                // face the eye.
                const vec3 dir = q.velocity / speed;
                const vec3 side = glm::cross(dir, to_eye / distance);
                const float side_length = glm::length(side);
                if (side_length > 1e-3f) {
                    const float length = std::max(size, speed * std::min(p->stretch, q.age));
                    u = dir * (length * 0.5f);
                    r = side / side_length * (size * 0.5f);
                    centre = q.position - u;
                }
            }
            const vec2 extra(q.seed, look);
            if (!p->additive) particle_order.push_back({distance, static_cast<std::uint32_t>(out.size())});
            out.insert(out.end(), {ParticleVertex{centre - r - u, {0, 0}, color, extra},
                                   ParticleVertex{centre + r - u, {1, 0}, color, extra},
                                   ParticleVertex{centre + r + u, {1, 1}, color, extra},
                                   ParticleVertex{centre - r + u, {0, 1}, color, extra}});
        }
    }
    if (particle_vertices.empty() && glowing_vertices.empty()) return;
    // Laid-over particles far to near, so nearer smoke covers farther; glowing ones add up in
    // any order, after them.
    std::sort(particle_order.begin(), particle_order.end(),
              [](const ParticleOrder& a, const ParticleOrder& b) { return a.distance > b.distance; });
    drawn_particles.clear();
    for (const ParticleOrder& o : particle_order) {
        const ParticleVertex* quad = &particle_vertices[o.first];
        drawn_particles.insert(drawn_particles.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
    }
    const auto laid = static_cast<GLsizei>(drawn_particles.size());
    for (std::size_t i = 0; i < glowing_vertices.size(); i += 4) {
        const ParticleVertex* quad = &glowing_vertices[i];
        drawn_particles.insert(drawn_particles.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
    }
    const auto glowing = static_cast<GLsizei>(drawn_particles.size()) - laid;
    stats.particles += static_cast<int>(drawn_particles.size() / 6);
    const RenderSettings& settings = world.system<RenderSettings>();
    // Smoke and dust take the scene's light: the sky's ambient and part of the sun.
    const vec3 lit = glm::min(to_linear(vec3(settings.ambient_light)) + light_color * 0.6f, vec3(1.3f));
    particle_program.use();
    particle_program.set(particle_program.uniform("u_view_proj"), v.view_proj);
    particle_program.set(particle_program.uniform("u_camera"), v.position);
    particle_program.set(particle_program.uniform("u_noise"), 0);
    set_fog(particle_program, true);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, clouds);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    gl::BindVertexArray(particle_buffer.vao);
    particle_buffer.fill(drawn_particles);
    ++stats.uploads;
    const GLint light_at = particle_program.uniform("u_light"), additive_at = particle_program.uniform("u_additive");
    if (laid > 0) {
        particle_program.set(light_at, lit);
        particle_program.set(additive_at, 0);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DrawArrays(GL_TRIANGLES, 0, laid);
        ++stats.draw_calls;
    }
    if (glowing > 0) {
        particle_program.set(light_at, vec3(1));
        particle_program.set(additive_at, 1);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
        gl::DrawArrays(GL_TRIANGLES, laid, glowing);
        ++stats.draw_calls;
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

void SceneRenderer::Impl::draw_sky(const View& v) {
    const RenderSettings& settings = world.system<RenderSettings>();
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    sky_program.use();
    sky_program.set(sky_program.uniform("u_inverse_view_proj"), glm::inverse(v.view_proj));
    sky_program.set(sky_program.uniform("u_camera"), v.position);
    sky_program.set(sky_program.uniform("u_top"), to_linear(vec3(settings.sky_top)));
    sky_program.set(sky_program.uniform("u_horizon"), to_linear(vec3(settings.sky_horizon)));
    sky_program.set(sky_program.uniform("u_ground"), to_linear(vec3(settings.sky_ground)));
    sky_program.set(sky_program.uniform("u_sun_direction"), -light_direction);
    const float brightest = std::max({light_color.r, light_color.g, light_color.b, 1e-3f});
    sky_program.set(sky_program.uniform("u_sun_color"), light_color / std::max(brightest, 1.f));
    const bool disc = have_light && settings.sun_size > 0;
    sky_program.set(sky_program.uniform("u_sun_cos"), disc ? std::cos(glm::radians(settings.sun_size * 0.5f)) : 2.f);
    sky_program.set(sky_program.uniform("u_cloud_cover"), std::clamp(settings.cloud_cover, 0.f, 1.f));
    sky_program.set(sky_program.uniform("u_cloud_color"), to_linear(vec3(settings.cloud_color)));
    const float drift = std::fmod(world.time().now, 2000.f);
    sky_program.set(sky_program.uniform("u_cloud_drift"), vec2(0.0021f, 0.0008f) * drift);
    sky_program.set(sky_program.uniform("u_clouds"), 0);
    set_fog(sky_program, true);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, clouds);
    gl::BindVertexArray(empty_vao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.draw_calls;
    gl::DepthMask(GL_TRUE);
}

void SceneRenderer::Impl::draw_view(const View& v) {
    const auto vx = static_cast<GLint>(v.viewport.x), vy = static_cast<GLint>(v.viewport.y);
    const auto vw = static_cast<GLsizei>(v.viewport.z), vh = static_cast<GLsizei>(v.viewport.w);
    if (vw <= 0 || vh <= 0) return;
    gl::Viewport(vx, vy, vw, vh);
    gl::Enable(GL_SCISSOR_TEST);
    const vec2 lo = glm::max(vec2(v.viewport.x, v.viewport.y), world_open.min());
    const vec2 hi = glm::min(vec2(v.viewport.x + v.viewport.z, v.viewport.y + v.viewport.w), world_open.max());
    if (glm::any(glm::lessThanEqual(hi, lo))) {
        gl::Disable(GL_SCISSOR_TEST);
        return;
    }
    gl::Scissor(GLint(lo.x), GLint(lo.y), GLsizei(hi.x - lo.x), GLsizei(hi.y - lo.y));
    const RenderSettings& settings = world.system<RenderSettings>();
    switch (v.clear) {
        // The sky is drawn after the opaque world, where it shows.
        case CameraClear::Skybox: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::SolidColor:
            gl::ClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // The engine's projection already lands in GL's clip volume; its left-handedness shows
    // only in the winding: the meshes' front faces are clockwise on screen.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    const Frustum frustum(v.view_proj);
    // The nearest few point lights light the view.
    for (PointLight& l : point_lights) l.distance = glm::length(l.position - v.position) - l.range;
    const int points = std::min(static_cast<int>(point_lights.size()), max_point_lights);
    std::partial_sort(point_lights.begin(), point_lights.begin() + points, point_lights.end(),
                      [](const PointLight& a, const PointLight& b) { return a.distance < b.distance; });
    const auto prepare = [&](const GlProgram& mesh) {
        mesh.use();
        mesh.set(mesh.uniform("u_view_proj"), v.view_proj);
        mesh.set(mesh.uniform("u_camera"), v.position);
        mesh.set(mesh.uniform("u_light_direction"), light_direction);
        mesh.set(mesh.uniform("u_light_color"), light_color);
        mesh.set(mesh.uniform("u_ambient_sky"), to_linear(vec3(settings.ambient_light)));
        mesh.set(mesh.uniform("u_ambient_ground"), to_linear(vec3(settings.ambient_ground)));
        if (shadow_on) {
            mesh.set(mesh.uniform("u_shadow_map"), 1);
            mesh.set(mesh.uniform("u_shadow_matrix"), shadow.lookup);
            mesh.set(mesh.uniform("u_shadow_sphere"), shadow.sphere);
            mesh.set(mesh.uniform("u_shadow_texel"), vec2(shadow.texel_world, 1.f / float(shadow_size)));
            mesh.set(mesh.uniform("u_shadow_strength"), std::clamp(settings.shadow_strength, 0.f, 1.f));
            gl::ActiveTexture(GL_TEXTURE1);
            gl::BindTexture(GL_TEXTURE_2D, shadow_map);
            gl::ActiveTexture(GL_TEXTURE0);
        }
        mesh.set(mesh.uniform("u_point_count"), points);
        for (int i = 0; i < points; ++i) {
            const std::string at = "u_point_at[" + std::to_string(i) + "]", colour = "u_point_color[" + std::to_string(i) + "]";
            mesh.set(mesh.uniform(at.c_str()), vec4(point_lights[static_cast<std::size_t>(i)].position,
                                                    point_lights[static_cast<std::size_t>(i)].range));
            mesh.set(mesh.uniform(colour.c_str()), point_lights[static_cast<std::size_t>(i)].color);
        }
        set_fog(mesh, true);
    };
    const GlProgram& mesh = shadow_on ? shadowed_program : mesh_program;
    prepare(mesh);
    const std::size_t slot = 1 + 3 * static_cast<std::size_t>(&v - views.data());
    instance_slot = slot;
    draw_items(v, frustum, opaque, false);
    if (!grounds.empty()) {
        // In high quality the ground is textured (the chapter of the first ground drawn sets
        // the textures: a level has one); in low it is plain.
        const GlProgram& ground = !textured_ground ? mesh : shadow_on ? shadowed_ground_program : ground_program;
        if (&ground != &mesh) {
            prepare(ground);
            const int kind = grounds.front().ground;
            const GLuint bound[3] = {ground_textures[kind], ground_textures[ground_kinds + kind], clouds};
            const char* names[3] = {"u_ground_a", "u_ground_b", "u_detail"};
            for (int i = 0; i < 3; ++i) {
                ground.set(ground.uniform(names[i]), 2 + i);
                gl::ActiveTexture(GL_TEXTURE2 + static_cast<GLenum>(i));
                gl::BindTexture(GL_TEXTURE_2D, bound[i]);
            }
            gl::ActiveTexture(GL_TEXTURE0);
        }
        instance_slot = slot + 2;
        draw_items(v, frustum, grounds, false);
        if (textured_ground) draw_tufts(v);
        mesh.use();
    }
    if (v.clear == CameraClear::Skybox) draw_sky(v);
    gl::Disable(GL_SCISSOR_TEST);
    if (!transparent.empty()) {
        mesh.use();
        gl::Enable(GL_CULL_FACE);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        instance_slot = slot + 1;
        draw_items(v, frustum, transparent, false);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
    draw_particles(v);
    gl::Disable(GL_CULL_FACE);
}

// The finished world goes through FXAA into the frame the UI is drawn on (or, when the world
// is drawn small, into the target it is scaled up from).
void SceneRenderer::Impl::anti_alias(GLuint into, int w, int h) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, into);
    gl::Viewport(0, 0, w, h);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    fxaa_program.use();
    fxaa_program.set(fxaa_program.uniform("u_frame"), 0);
    fxaa_program.set(fxaa_program.uniform("u_texel"), vec2(1.f / float(w), 1.f / float(h)));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, scene_color);
    gl::BindVertexArray(empty_vao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.draw_calls;
}

// ---- UI -----------------------------------------------------------------------------------------

void SceneRenderer::Impl::ui_triangle(GLuint texture, bool alpha_only, const UiVertex& a, const UiVertex& b,
                                      const UiVertex& c) {
    // Only the latest batch can be extended, since adding to an older one would change what paints
    // over what. Triangles with textures A, A, B, A make three batches.
    if (batches.empty() || batches.back().texture != texture || batches.back().alpha_only != alpha_only)
        batches.push_back({texture, alpha_only, static_cast<GLsizei>(ui_vertices.size()), 0});
    ui_vertices.insert(ui_vertices.end(), {a, b, c});
    batches.back().count += 3;
}

// uv0 belongs to the bottom-left corner and uv1 to the top-right, so callers turn a picture over
// by swapping v. A quad without area or with zero alpha adds nothing and is not counted.
void SceneRenderer::Impl::ui_quad(GLuint texture, bool alpha_only, const Rect& r, vec2 uv0, vec2 uv1, Color color) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    const UiVertex a{{r.x, r.y}, uv0, color}, b{{r.x + r.width, r.y}, {uv1.x, uv0.y}, color},
        c{{r.x + r.width, r.y + r.height}, uv1, color}, d{{r.x, r.y + r.height}, {uv0.x, uv1.y}, color};
    ui_triangle(texture, alpha_only, a, b, c);
    ui_triangle(texture, alpha_only, a, c, d);
    ++stats.ui_quads;
}

// Splits the text into measured lines, places the block by its anchor and emits a quad per glyph.
// Nothing is clipped, so text that does not fit runs past the rectangle.
void SceneRenderer::Impl::ui_text(std::string_view text, std::string_view font, float pixels, const Rect& r,
                                  TextAnchor anchor, bool wrap, Color color) {
    if (text.empty() || color.a <= 0) return;
    // Sizes are asked for in whole pixels, so 15.6 becomes 16. Without an atlas no text is drawn.
    const FontAtlas* atlas = fonts.get(font, static_cast<int>(std::lround(pixels)));
    if (!atlas) return;
    // Lines as byte ranges, broken at newlines and, when wrapping, at the last space that fits.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // begin is where the current line starts, at the reading position and last_space the latest
    // space in this line, all as byte offsets. npos means that the line has no space to break at.
    std::size_t begin = 0, at = 0, last_space = std::string_view::npos;
    float width = 0, width_at_space = 0;
    while (at < text.size()) {
        const std::size_t here = at;
        const std::uint32_t cp = next_code_point(text, at);
        if (cp == '\n') {
            // The line ends before the newline and the next begins after it. An empty line is
            // stored too, so that it takes up its height.
            lines.push_back({begin, here, width});
            begin = at;
            width = 0;
            last_space = std::string_view::npos;
            continue;
        }
        const float adv = atlas->advance(cp);
        // Take "aa bb cc" with glyphs 10 wide in a width of 60: the first c would reach 70, so the
        // line ends at byte 5 with width 50 and reading resumes at byte 6. A word with no space
        // before it runs on past the edge.
        if (wrap && width + adv > r.width && last_space != std::string_view::npos) {
            lines.push_back({begin, last_space, width_at_space});
            // A space is one byte, so this skips it. The new line starts beyond the old one, which
            // keeps the loop moving forward even though at goes back.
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
    // The last line has no break after it. Text that ends in a newline gets an empty line here.
    lines.push_back({begin, text.size(), width});

    const float total = atlas->line_height() * float(lines.size());
    const float top = r.y + r.height;  // glyphs are laid out downwards from here
    // The distance from the top of the rectangle down to the first line. In a height of 100, two
    // lines of 20 give 60 for a lower anchor and 30 for a middle one. It is negative when the
    // block is taller than the rectangle.
    float y0 = is_upper(anchor) ? 0.f : is_lower(anchor) ? r.height - total : (r.height - total) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float x0 = is_left(anchor) ? 0.f : is_right(anchor) ? r.width - line.width : (r.width - line.width) * 0.5f;
        const float baseline = std::round(y0 + atlas->ascent() + atlas->line_height() * float(i));
        float pen = std::round(r.x + x0);
        for (std::size_t k = line.begin; k < line.end;) {
            // Neither k nor pen is moved by the loop itself: next_code_point advances k, and glyph
            // is relied on to advance pen.
            const GlyphQuad q = atlas->glyph(next_code_point(text, k), pen);
            // Glyph corners count downwards from the baseline, while the screen counts up. With
            // top 500, baseline 20, p0.y -12 and p1.y 3, the quad's bottom is 500 - 23 = 477 and
            // its height 15.
            const Rect g{q.p0.x, top - (baseline + q.p1.y), q.p1.x - q.p0.x, q.p1.y - q.p0.y};
            // Rows run downwards in the atlas and upwards on screen.
            ui_quad(atlas->texture(), true, g, {q.uv0.x, q.uv1.y}, {q.uv1.x, q.uv0.y}, color);
        }
    }
}

void SceneRenderer::Impl::ui_image(const Image& image, const Rect& r) {
    const GlTexture* t = textures.get(image.sprite);
    const GLuint tex = t ? t->id : white;
    const Rect place = image.preserve_aspect && t && t->width > 0 && t->height > 0 ? kept_to_aspect(r, *t) : r;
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
                const FittedText& fit = text->fitted();
                ui_label(*text, fit, fit.size * scale, r);
            }
        }
    }
    for (Transform* child : o.transform().children()) ui_widgets(child->game_object(), scale, false);
}

void SceneRenderer::Impl::find_cover(GameObject& o, bool root, Rect screen, Rect& open) {
    if (!o.active_in_hierarchy() || (!root && o.get_component<Canvas>())) return;
    if (const RectTransform* rt = o.get_component<RectTransform>()) {
        const Rect r = rt->screen_rect();
        const bool whole = r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.width &&
                           r.y + r.height >= screen.height;
        for (Component* c : o.components()) {
            const auto* image = dynamic_cast<const Image*>(c);
            if (!whole || !image || !image->enabled() || image->color.a < 1 || image->image_type == ImageType::Filled) continue;
            const GlTexture* t = image->sprite.empty() ? nullptr : textures.get(image->sprite);
            if (!image->sprite.empty() && !t) continue;
            if (!t || (t->opaque && !image->preserve_aspect)) {
                open = {};
            } else if (image->preserve_aspect && image->extend_edges && t->opaque_border && t->width > 0 && t->height > 0) {
                const Rect place = kept_to_aspect(r, *t);
                const vec2 lo = glm::max(open.min(), place.min()), hi = glm::min(open.max(), place.max());
                open = glm::any(glm::lessThanEqual(hi, lo)) ? Rect{} : Rect::from_min_max(lo, hi);
            }
        }
    }
    for (Transform* child : o.transform().children()) find_cover(child->game_object(), false, screen, open);
}

void SceneRenderer::Impl::ui_label(const Text& text, const FittedText& fit, float pixels, const Rect& r) {
    LabelLayout& l = labels[&text];
    l.seen = frame;
    const bool same = l.pixels == pixels && l.rect == r && l.anchor == text.alignment && l.color == text.color &&
                      l.text == fit.text && l.font == text.font;
    if (!same) {
        l.text = fit.text;
        l.font = text.font;
        l.pixels = pixels;
        l.rect = r;
        l.anchor = text.alignment;
        l.color = text.color;
        const std::size_t first = ui_vertices.size();
        ui_text(fit.text, text.font, pixels, r, text.alignment, false, text.color);
        l.vertices.assign(ui_vertices.begin() + static_cast<std::ptrdiff_t>(first), ui_vertices.end());
        l.texture = l.vertices.empty() ? 0 : batches.back().texture;
        ++stats.labels_laid_out;
        return;
    }
    if (l.vertices.empty()) return;
    if (batches.empty() || batches.back().texture != l.texture || !batches.back().alpha_only)
        batches.push_back({l.texture, true, static_cast<GLsizei>(ui_vertices.size()), 0});
    ui_vertices.insert(ui_vertices.end(), l.vertices.begin(), l.vertices.end());
    batches.back().count += static_cast<GLsizei>(l.vertices.size());
    stats.ui_quads += static_cast<int>(l.vertices.size() / 6);
}

void SceneRenderer::Impl::ui_gui(int screen_height) {
    const Gui* gui = world.find_system<Gui>();
    if (!gui) return;
    const auto h = float(screen_height);
    constexpr float default_font = 16;
    for (const GuiCommand& c : gui->commands()) {
        const Rect r = to_bottom_left(c.rect, h);
        const float pixels = (c.style.font_size > 0 ? float(c.style.font_size) : default_font) * c.scale.y;
        // Pictures top row first, as the widgets draw them.
        switch (c.kind) {
            case GuiCommandKind::Texture:
                if (const GlTexture* t = textures.get(c.texture)) ui_quad(t->id, false, r, {0, 1}, {1, 0}, Color(1));
                break;
            case GuiCommandKind::Label:
                ui_text(c.text, {}, pixels, r, c.style.alignment, c.style.word_wrap, c.style.text_color);
                break;
            case GuiCommandKind::Button: {
                if (const GlTexture* t = textures.get(c.texture))
                    ui_quad(t->id, false, r, {0, 1}, {1, 0}, Color(1));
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
    // A UI that did not change since the last frame is already on the GPU.
    static_assert(sizeof(UiVertex) == sizeof(float) * 8, "compared byte for byte");
    if (ui_uploaded.size() != ui_vertices.size() ||
        std::memcmp(ui_uploaded.data(), ui_vertices.data(), ui_vertices.size() * sizeof(UiVertex)) != 0) {
        ui_buffer.fill(ui_vertices);
        ui_uploaded = ui_vertices;
        ++stats.uploads;
    }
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
    // The GL entry points are null when no context was loaded. The object can still be made then:
    // error is set, and render, present and read_frame return early.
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
    Impl& r = *impl_;
    if (r.scene_fbo) {
        gl::DeleteFramebuffers(1, &r.scene_fbo);
        gl::DeleteTextures(1, &r.scene_color);
        gl::DeleteRenderbuffers(1, &r.scene_depth);
    }
    if (r.small_fbo) {
        gl::DeleteFramebuffers(1, &r.small_fbo);
        gl::DeleteRenderbuffers(1, &r.small_rb);
    }
    if (r.shadow_fbo) gl::DeleteFramebuffers(1, &r.shadow_fbo);
    if (r.shadow_map) gl::DeleteTextures(1, &r.shadow_map);
    if (r.clouds) gl::DeleteTextures(1, &r.clouds);
    if (r.ground_textures[0]) gl::DeleteTextures(Impl::ground_kinds * 2, r.ground_textures);
    if (r.blades) gl::DeleteTextures(1, &r.blades);
    if (r.tuft_vao) gl::DeleteVertexArrays(1, &r.tuft_vao);
    for (GLuint b : {r.tuft_vbo, r.tuft_ibo, r.tuft_instances})
        if (b) gl::DeleteBuffers(1, &b);
    for (const auto& b : r.instance_buffers)
        if (b.vbo) gl::DeleteBuffers(1, &b.vbo);
    if (r.empty_vao) gl::DeleteVertexArrays(1, &r.empty_vao);
}

bool SceneRenderer::ok() const { return impl_->error.empty(); }
const std::string& SceneRenderer::error() const { return impl_->error; }
const RenderStats& SceneRenderer::stats() const { return impl_->stats; }

// With draw_in_frame off, a picture is made only when render is called directly.
void SceneRenderer::on_render() {
    if (draw_in_frame) render();
}

void SceneRenderer::render() {
    if (!ok()) return;
    Impl& r = *impl_;
    const Screen& screen = world().system<Screen>();
    const int w = std::max(screen.width(), 1), h = std::max(screen.height(), 1);
    const float scale = std::clamp(render_scale, min_render_scale, 1.f);
    const int sw = std::max(1, static_cast<int>(std::lround(float(w) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(float(h) * scale)));
    const bool small = sw != w || sh != h;
    ++r.frame;
    r.stats = {};
    r.world_scale = float(sh) / float(h);
    r.stats.world_width = sw;
    r.stats.world_height = sh;
    r.ensure_target(w, h);
    r.gather();
    r.collect_views(w, h);
    r.canvases.clear();
    for (Canvas* c : world().find_objects_of_type<Canvas>())
        if (c->is_active_and_enabled()) r.canvases.push_back(c);
    std::stable_sort(r.canvases.begin(), r.canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    const Rect screen_rect{0, 0, float(w), float(h)};
    Rect open = screen_rect;
    for (Canvas* c : r.canvases) r.find_cover(c->game_object(), true, screen_rect, open);
    // In the world's pixels, out to whole ones.
    const vec2 to_world(float(sw) / float(w), float(sh) / float(h));
    r.world_open = Rect::from_min_max(glm::floor(open.min() * to_world), glm::ceil(open.max() * to_world));
    r.stats.world_pixels = int(r.world_open.width * r.world_open.height);
    if (small)
        for (View& v : r.views) v.viewport = glm::round(v.viewport * vec4(float(sw) / float(w), float(sh) / float(h),
                                                                          float(sw) / float(w), float(sh) / float(h)));

    const bool high = quality == RenderQuality::High;
    r.textured_ground = high;
    r.shadow_on = false;
    if (high && r.have_light && r.light_shadows && r.world_open.width > 0)
        if (const View* v = r.main_view(); v && r.ensure_shadow_map()) r.shadow_on = r.update_shadow_map(*v);
    // The world goes straight into the frame only when it is drawn full size without FXAA.
    const bool own_target = high || small;
    if (own_target) r.ensure_scene_target(sw, sh);
    gl::BindFramebuffer(GL_FRAMEBUFFER, own_target ? r.scene_fbo : r.fbo);
    gl::Viewport(0, 0, sw, sh);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const View& v : r.views) r.draw_view(v);
    if (small) {
        GLuint from = r.scene_fbo;
        if (high) {
            r.ensure_small_target(sw, sh);
            r.anti_alias(r.small_fbo, sw, sh);
            from = r.small_fbo;
        }
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, r.fbo);
        gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl::BindFramebuffer(GL_FRAMEBUFFER, r.fbo);
    } else if (high) {
        r.anti_alias(r.fbo, w, h);
    }

    r.ui_vertices.clear();
    r.batches.clear();
    for (Canvas* c : r.canvases) r.ui_widgets(c->game_object(), c->scale_factor(), true);
    r.ui_gui(h);
    r.flush_ui(w, h);
    gl::BindVertexArray(0);
}

// Copies the colour of the last frame into the window's framebuffer and leaves that one bound.
// Before the first render there is no target and nothing happens.
void SceneRenderer::present(int drawable_width, int drawable_height) {
    Impl& r = *impl_;
    if (!ok() || !r.fbo) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel. Otherwise, as with a 1280 by 720 target in a 2560 by
    // 1440 window, the picture is stretched with smoothing and its aspect is not kept.
    gl::BlitFramebuffer(0, 0, r.fbo_width, r.fbo_height, 0, 0, drawable_width, drawable_height, GL_COLOR_BUFFER_BIT,
                        r.fbo_width == drawable_width && r.fbo_height == drawable_height ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::finish() const {
    if (ok()) gl::Finish();
}

// Returns four bytes per pixel with the bottom row first, as GL reads upwards from the lower-left
// corner. The image comes back without pixels if nothing has been rendered.
FrameImage SceneRenderer::read_frame() const {
    const Impl& r = *impl_;
    FrameImage image;
    if (!ok() || !r.fbo) return image;
    image.width = r.fbo_width;
    image.height = r.fbo_height;
    // The cast on the first factor makes the whole product a size_t, so a large frame does not
    // overflow int.
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
    // The buffer has no room for padding between rows. An alignment of 8 set elsewhere would pad
    // rows of odd width and write past the end.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace fh
