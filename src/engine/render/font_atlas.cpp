/*
 * Bakes a font file into one texture and hands out glyph quads and advances from it.
 * FontLibrary::get finds the file's bytes through face(), then builds or reuses an atlas for that
 * face and size. To lay out text, a caller decodes it with next_code_point and passes each code
 * point to glyph(), which moves the pen along. Faces and atlases stay cached for the library's
 * life, failures included. Building and destroying an atlas both call OpenGL, so they need a
 * current context.
 */
#include "engine/render/font_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/scene/assets.h"

namespace fh {
namespace {

// A run of consecutive code points: {0x2010, 24} covers 0x2010 to 0x2027, which takes in the
// ellipsis at 0x2026.
struct Range {
    std::uint32_t first;
    int count;
};
// Latin-1, Latin Extended-A, basic Cyrillic, and the dashes, quotes and ellipsis of
// General Punctuation.
constexpr Range baked_ranges[] = {{32, 224}, {0x100, 128}, {0x400, 96}, {0x2010, 24}};

// An empty file counts as a failure, which lets face() use empty bytes to mean "not found".
bool read_file(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

// The caller must ensure `at` is inside the text. At least one byte is consumed per call, so a
// decoding loop always ends.
std::uint32_t next_code_point(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at++);
    if (b < 0x80) return b;
    // The number of continuation bytes still to come; a stray continuation byte (0x80 to 0xBF)
    // cannot start a character and gives -1.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Drops the length bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F, leaving
    // 2; the loop then makes 0x82 and 0x20AC, the euro sign.
    std::uint32_t cp = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // after a cut-off one survives.
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    return cp;
}

// Each early return leaves texture_ at 0, which is how ok() reports a failed bake.
FontAtlas::FontAtlas(const std::vector<unsigned char>& ttf, int pixel_height) : pixel_height_(pixel_height) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(pixel_height));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * scale;
    // The font's descent is normally negative, below the baseline, so subtracting it adds to the
    // height.
    line_height_ = float(ascent - descent + gap) * scale;

    // Grow the atlas until every range fits.
    std::vector<unsigned char> pixels;
    std::vector<std::vector<stbtt_packedchar>> packed;
    for (int size = 256; size <= 4096; size *= 2) {
        pixels.assign(static_cast<std::size_t>(size) * size, 0);
        packed.assign(std::size(baked_ranges), {});
        std::vector<stbtt_pack_range> ranges;
        for (std::size_t i = 0; i < std::size(baked_ranges); ++i) {
            // Sized before its address goes into the range, as the packer writes the glyph records
            // straight into this storage.
            packed[i].resize(static_cast<std::size_t>(baked_ranges[i].count));
            stbtt_pack_range r{};
            r.font_size = float(pixel_height);
            r.first_unicode_codepoint_in_range = static_cast<int>(baked_ranges[i].first);
            r.num_chars = baked_ranges[i].count;
            r.chardata_for_range = packed[i].data();
            ranges.push_back(r);
        }
        stbtt_pack_context pc;
        // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, pixels.data(), size, size, 0, 1, nullptr)) return;
        const int fitted = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (fitted) {
            atlas_size_ = size;
            break;
        }
    }
    if (!atlas_size_) return;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        std::vector<Packed> glyphs;
        for (const stbtt_packedchar& c : packed[i])
            glyphs.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2});
        ranges_.emplace_back(baked_ranges[i].first, std::move(glyphs));
    }
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_size_, atlas_size_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    if (texture_) gl::DeleteTextures(1, &texture_);
}

// A code point outside the baked ranges falls back to '?'. The lookup of '?' itself returns null
// instead of recursing, so the fallback ends after one step.
const FontAtlas::Packed* FontAtlas::find(std::uint32_t cp) const {
    for (const auto& [first, glyphs] : ranges_)
        if (cp >= first && cp < first + glyphs.size()) return &glyphs[cp - first];
    return cp == '?' ? nullptr : find('?');
}

float FontAtlas::advance(std::uint32_t cp) const {
    const Packed* g = find(cp);
    return g ? g->xadvance : 0.f;
}

GlyphQuad FontAtlas::glyph(std::uint32_t cp, float& pen_x) const {
    const Packed* g = find(cp);
    if (!g) return {};
    // Packed positions are in atlas pixels; this scales them to 0..1 texture coordinates.
    const float inv = 1.f / float(atlas_size_);
    GlyphQuad q{{pen_x + g->xoff, g->yoff}, {pen_x + g->xoff2, g->yoff2}, {g->x0 * inv, g->y0 * inv}, {g->x1 * inv, g->y1 * inv}};
    pen_x += g->xadvance;
    return q;
}

const std::vector<unsigned char>* FontLibrary::face(std::string_view font) {
    // An empty entry records an earlier failure, so a missing face is not searched for on disk
    // again.
    if (auto it = faces_.find(font); it != faces_.end()) return it->second.empty() ? nullptr : &it->second;
    std::vector<unsigned char> bytes;
    bool found = false;
    if (font.empty()) {
        found = read_file(default_face, bytes);
        if (!found) log_line(std::string("no text face at ") + default_face);
    } else {
        // For "title" this tries "title", "title.ttf", then "fonts/title.ttf", and the first
        // readable one wins.
        for (const std::string& candidate : {std::string(font), std::string(font) + ".ttf", "fonts/" + std::string(font) + ".ttf"})
            if (auto path = assets_.resolve(candidate); path && read_file(*path, bytes)) {
                found = true;
                break;
            }
    }
    auto& slot = faces_[std::string(font)];
    if (found) slot = std::move(bytes);
    return found ? &slot : nullptr;
}

const FontAtlas* FontLibrary::get(std::string_view font, int pixel_height) {
    pixel_height = std::clamp(pixel_height, 4, 256);
    const std::vector<unsigned char>* bytes = face(font);
    std::string key(font);
    if (!bytes) {
        bytes = face("");
        // Unknown faces share the default face's atlases under the empty name instead of baking a
        // copy each.
        key.clear();
        if (!bytes) return nullptr;
    }
    auto& atlas = atlases_[{key, pixel_height}];
    if (!atlas) atlas = std::make_unique<FontAtlas>(*bytes, pixel_height);
    // An atlas that failed to bake stays cached and gives null on each request, without another
    // attempt.
    return atlas->ok() ? atlas.get() : nullptr;
}

}  // namespace fh
