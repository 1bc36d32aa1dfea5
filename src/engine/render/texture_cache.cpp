/*
 * Keeps one GL texture per name in a map and answers lookups from it. A lookup that misses the map
 * tries run-time pictures, then image files, then drawn sprites, and whichever hits goes through
 * the same upload step, which also measures opacity. A name found nowhere is stored with id 0, so
 * the search is not repeated. The calls that upload or delete textures need the GL context
 * current.
 */
#include "engine/render/texture_cache.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include "engine/render/drawn_sprites.h"
#include "engine/scene/assets.h"
#include "engine/services/picture_library.h"

namespace fh {

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id) gl::DeleteTextures(1, &t.id);
}

const GlTexture& TextureCache::put(std::string_view name, const unsigned char* rgba, int width, int height) {
    // An existing entry keeps its GL id and has its image replaced; an entry left at id 0 by a
    // failed lookup gets its texture here.
    GlTexture& t = textures_[std::string(name)];
    if (!t.id) gl::GenTextures(1, &t.id);
    t.width = width;
    t.height = height;
    const auto solid = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 255; };
    // Both scans stop at the first texel whose alpha is not 255. An empty picture counts as not
    // opaque; a 1x1 picture with alpha 255 passes on its border alone.
    t.opaque_border = width > 0 && height > 0;
    for (int x = 0; x < width && t.opaque_border; ++x) t.opaque_border = solid(x, 0) && solid(x, height - 1);
    for (int y = 0; y < height && t.opaque_border; ++y) t.opaque_border = solid(0, y) && solid(width - 1, y);
    t.opaque = t.opaque_border;
    for (int y = 1; y + 1 < height && t.opaque; ++y)
        for (int x = 1; x + 1 < width && t.opaque; ++x) t.opaque = solid(x, y);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads mipmaps, so they are rebuilt from the new image after each
    // upload.
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

const GlTexture* TextureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    // The map is asked first, so a picture already uploaded is not read again from its source.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.id ? &it->second : nullptr;
    if (const Picture* p = pictures_ ? pictures_->find(name) : nullptr) return &put(name, p->rgba.data(), p->width, p->height);
    const std::string n(name);
    for (const std::string& candidate : {n, n + ".png", "sprites/" + n + ".png", "textures/" + n + ".png"}) {
        auto path = assets_.resolve(candidate);
        if (!path) continue;
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(path->string().c_str(), &w, &h, &channels, 4);
        // A file that fails to decode does not end the search; the next candidate is tried.
        if (!pixels) continue;
        const GlTexture& t = put(name, pixels, w, h);
        stbi_image_free(pixels);
        return &t;
    }
    if (DrawnSprite drawn; draw_sprite(name, drawn)) return &put(name, drawn.rgba.data(), drawn.width, drawn.height);
    textures_.emplace(n, GlTexture{});
    return nullptr;
}

}  // namespace fh
