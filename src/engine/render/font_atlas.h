#pragma once
// Text faces for the renderer: a TrueType file baked by stb_truetype, once per pixel size,
// into one alpha texture covering Latin-1, Latin Extended-A, basic Cyrillic and common
// punctuation. Private to the renderer.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_api.h"

namespace fh {

class Assets;

// One glyph's quad: positions relative to the pen (y down, baseline at 0) and atlas uvs.
struct GlyphQuad {
    vec2 p0, p1, uv0, uv1;
};

class FontAtlas {
public:
    FontAtlas(const std::vector<unsigned char>& ttf, int pixel_height);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool ok() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    int pixel_height() const { return pixel_height_; }
    float ascent() const { return ascent_; }
    float line_height() const { return line_height_; }
    // The quad for a code point at the pen; advances the pen. Unknown code points draw '?'.
    GlyphQuad glyph(std::uint32_t code_point, float& pen_x) const;
    float advance(std::uint32_t code_point) const;

private:
    struct Packed {
        std::uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    const Packed* find(std::uint32_t code_point) const;

    GLuint texture_ = 0;
    int pixel_height_ = 0, atlas_size_ = 0;
    float ascent_ = 0, line_height_ = 0;
    std::vector<std::pair<std::uint32_t, std::vector<Packed>>> ranges_;  // first code point, glyphs
};

class FontLibrary {
public:
    static constexpr const char* default_face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit FontLibrary(const Assets& assets) : assets_(assets) {}
    // The atlas for a face (empty or unknown: the default face) at a size; null only when no
    // face at all can be read.
    const FontAtlas* get(std::string_view font, int pixel_height);

private:
    const std::vector<unsigned char>* face(std::string_view font);

    const Assets& assets_;
    std::map<std::string, std::vector<unsigned char>, std::less<>> faces_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

// Decodes one UTF-8 code point at `at`, moving it on; malformed bytes read as U+FFFD.
std::uint32_t next_code_point(std::string_view text, std::size_t& at);

}  // namespace fh
