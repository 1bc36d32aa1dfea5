#pragma once
// Pictures named by widgets and materials, read once from the data folder with stb_image
// (packaged, trusted files only) and kept as GL textures. Private to the renderer.
#include <map>
#include <string>
#include <string_view>

#include "engine/render/gl_api.h"

namespace fh {

class Assets;
class PictureLibrary;

struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    // Every texel fully opaque; every texel of the outermost rows and columns fully opaque.
    // What such a picture covers needs no world drawn beneath it.
    bool opaque = false, opaque_border = false;
};

class TextureCache {
public:
    // `pictures` (may be null) holds the pictures made at run time, looked up first.
    explicit TextureCache(const Assets& assets, const PictureLibrary* pictures = nullptr)
        : assets_(assets), pictures_(pictures) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A run-time picture of that name, or "name", "name.png", "sprites/name.png" or "textures/name.png" under the data folder,
    // else one of the drawn-in sprites (engine/render/drawn_sprites.h).
    // Null (remembered, so a missing file is looked for once) when none of these.
    const GlTexture* get(std::string_view name);
    // A texture made from RGBA pixels, top row first, under a name of the caller's choosing.
    const GlTexture& put(std::string_view name, const unsigned char* rgba, int width, int height);

private:
    const Assets& assets_;
    const PictureLibrary* pictures_;
    std::map<std::string, GlTexture, std::less<>> textures_;
};

}  // namespace fh
