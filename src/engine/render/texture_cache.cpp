/*
 * Turns a picture name into a GL texture and keeps the result under that name. A lookup tries the
 * stored entries, then run-time pictures, then image files, then sprites computed from signed
 * distances; whichever succeeds goes through the same upload, and a failure is stored as an entry
 * with id 0. Lookup, upload and destruction can all make GL calls, so the context that owns the
 * textures must be current.
 */
#include "engine/render/texture_cache.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/scene/assets.h"
#include "engine/services/picture_library.h"

namespace fh {
namespace {

// Coverage of a pixel by a shape given as a signed distance in pixels (negative inside).
float cover(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

// The sprites the game's HUD needs before any art exists, drawn at load.
bool drawn_sprite(std::string_view name, std::vector<unsigned char>& rgba, int& size) {
    size = name == "scope" ? 512 : 128;
    const float c = float(size) * 0.5f;
    std::function<float(float, float)> alpha;
    if (name == "circle") {
        // With c = 64 the disc has radius 63: a pixel centre 62.5 out is opaque, one 63.5 out is
        // clear.
        alpha = [c](float x, float y) { return cover(std::hypot(x - c, y - c) - (c - 1)); };
    } else if (name == "ring") {
        // Distance from the circle of radius c - 6, less 4, gives a band 8 pixels wide: radii 54
        // to 62 when c = 64.
        alpha = [c](float x, float y) { return cover(std::abs(std::hypot(x - c, y - c) - (c - 6)) - 4); };
    } else if (name == "crosshair") {
        // Four bars with a gap at the centre.
        alpha = [c](float x, float y) {
            const float dx = std::abs(x - c), dy = std::abs(y - c), half_width = c * 0.08f;
            const float bar = std::min(std::max(dx - half_width, dy - c), std::max(dy - half_width, dx - c));
            // The lower of two coverages is their overlap: with c = 64 the bars vanish within 16
            // pixels of the centre on both axes.
            return std::min(cover(bar), cover(c * 0.25f - std::max(dx, dy)));
        };
    } else if (name == "scope") {
        // Black outside the view, a thin cross of lines thickening towards the edge inside it.
        alpha = [c](float x, float y) {
            const float r = std::hypot(x - c, y - c);
            // The sign is reversed against the circle's, so coverage grows outwards: with c = 256
            // it is opaque beyond radius 252.
            const float outside = cover(c - 4 - r);
            const float dx = std::abs(x - c), dy = std::abs(y - c);
            const float thick = std::max(dx, dy) > c * 0.45f ? 4.f : 1.f;
            const float line = std::max(cover(dx - thick), cover(dy - thick));
            return std::max(outside, line);
        };
    } else {
        return false;
    }
    rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    const unsigned char shade = name == "scope" ? 0 : 255;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = shade;
            // Sampling at pixel centres keeps the shape symmetric: in a 128 sprite, columns 63 and
            // 64 both lie 0.5 from the middle.
            p[3] = static_cast<unsigned char>(std::lround(alpha(float(x) + 0.5f, float(y) + 0.5f) * 255));
        }
    return true;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id) gl::DeleteTextures(1, &t.id);
}

const GlTexture& TextureCache::put(std::string_view name, const unsigned char* rgba, int width, int height) {
    // A known name keeps its texture id and only gets new contents. Map nodes do not move, so
    // references handed out earlier stay valid.
    GlTexture& t = textures_[std::string(name)];
    if (!t.id) gl::GenTextures(1, &t.id);
    t.width = width;
    t.height = height;
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

const GlTexture* TextureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    // Id 0 marks a remembered miss, answered without going back to the disk.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.id ? &it->second : nullptr;
    if (const Picture* p = pictures_ ? pictures_->find(name) : nullptr) return &put(name, p->rgba.data(), p->width, p->height);
    const std::string n(name);
    for (const std::string& candidate : {n, n + ".png", "sprites/" + n + ".png", "textures/" + n + ".png"}) {
        auto path = assets_.resolve(candidate);
        if (!path) continue;
        int w = 0, h = 0, channels = 0;
        // Asks for four channels whatever the file holds, as the upload expects RGBA. A file that
        // does not decode falls through to the next candidate.
        unsigned char* pixels = stbi_load(path->string().c_str(), &w, &h, &channels, 4);
        if (!pixels) continue;
        const GlTexture& t = put(name, pixels, w, h);
        stbi_image_free(pixels);
        return &t;
    }
    std::vector<unsigned char> rgba;
    int size = 0;
    if (drawn_sprite(name, rgba, size)) return &put(name, rgba.data(), size, size);
    textures_.emplace(n, GlTexture{});
    return nullptr;
}

}  // namespace fh
