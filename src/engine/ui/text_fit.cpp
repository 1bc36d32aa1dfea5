/*
 * Fits a label's text into a box by measuring it with glyph advances taken from the default face's
 * font file. fit_text tries the text on its own lines at each size from the largest down, then
 * wrapped at spaces at each size again, and finally breaks long words and cuts at the smallest
 * size. TextMetrics::width judges the candidates: it decodes UTF-8 and sums advances in ems, so a
 * new size needs no new look at the font. Without the font file, fixed advances keep the same path
 * working.
 */
#include "engine/ui/text_fit.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fh {
namespace {

constexpr const char* face_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Code points from here up are not tabulated and take the advance of '?'. The ellipsis, U+2026,
// lies below the limit, so it is measured by its own advance when the face has it.
constexpr std::uint32_t measured_below = 0x2100;
constexpr std::string_view ellipsis = "\xE2\x80\xA6";

// One UTF-8 code point from `at`, moving past it; a malformed byte reads as '?'.
std::uint32_t decode(std::string_view s, std::size_t& at) {
    // The caller keeps `at` below s.size(). The lead byte tells how many continuation bytes
    // follow, and the mask strips its length bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is
    // U+00E9.
    const auto b = static_cast<unsigned char>(s[at++]);
    if (b < 0x80) return b;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (!extra) return '?';
    std::uint32_t cp = b & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so it is decoded on its own next and a
        // truncated character does not swallow the letter after it.
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[at++]) & 0x3F);
    }
    return cp;
}

// Splits at '\n'.
std::vector<std::string_view> paragraphs(std::string_view text) {
    // The views point into `text` and last only as long as it does. The result is never empty: an
    // empty text gives one empty paragraph, and a final newline adds an empty one.
    std::vector<std::string_view> out;
    std::size_t begin = 0;
    for (std::size_t nl; (nl = text.find('\n', begin)) != std::string_view::npos; begin = nl + 1)
        out.push_back(text.substr(begin, nl - begin));
    out.push_back(text.substr(begin));
    return out;
}

// Greedy lines of `para` no wider than `width`, broken at spaces; with `hard`, a word wider
// than a line is broken between letters, otherwise it fails the wrap (returns false).
bool wrap(std::string_view para, float width, float size, const TextMetrics& m, bool hard, std::vector<std::string>& lines) {
    std::string line;
    std::size_t at = 0;
    while (at <= para.size()) {
        const std::size_t space = std::min(para.find(' ', at), para.size());
        std::string_view word = para.substr(at, space - at);
        at = space + 1;
        // A doubled space yields an empty word; joining it keeps the spaces inside a line, while
        // leading ones vanish because `line` is still empty.
        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (m.width(joined, size) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        while (m.width(word, size) > width) {
            // `lines` may already hold part of the paragraph here; fit_text drops that list and
            // goes on to the next size.
            if (!hard) return false;
            // As many letters as fit, at least one.
            std::size_t cut = 0, k = 0;
            while (k < word.size()) {
                std::size_t next = k;
                decode(word, next);
                // `cut` is 0 until one letter is taken, so even a letter wider than the line is
                // accepted. Otherwise nothing would be removed from `word` and the outer loop
                // would not end.
                if (cut && m.width(word.substr(0, next), size) > width) break;
                cut = k = next;
            }
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        line = std::string(word);
    }
    lines.push_back(std::move(line));
    return true;
}

}  // namespace

TextMetrics::TextMetrics() {
    std::ifstream in(face_path, std::ios::binary);
    std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    // Returning here leaves advances_ empty, which advance_em reads as half an em per glyph, and
    // line_factor_ at 1.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The renderer asks for a pixel height, which stb maps to ascent - descent.
    const float em = static_cast<float>(ascent - descent);
    // descent is negative: an ascent of 1900 and a descent of -500 make an em of 2400 units, and a
    // gap of 120 then gives a factor of 1.05.
    line_factor_ = static_cast<float>(ascent - descent + gap) / em;
    advances_.assign(measured_below, -1.f);
    for (std::uint32_t cp = 32; cp < measured_below; ++cp) {
        if (!stbtt_FindGlyphIndex(&info, static_cast<int>(cp))) continue;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        advances_[cp] = static_cast<float>(advance) / em;
    }
}

const TextMetrics& TextMetrics::default_face() {
    // Built on the first call, so the font file is read once and not per label.
    static const TextMetrics metrics;
    return metrics;
}

float TextMetrics::advance_em(std::uint32_t cp) const {
    if (advances_.empty()) return 0.5f;
    if (cp < measured_below && advances_[cp] >= 0) return advances_[cp];
    return advances_['?'];  // the renderer draws what it has no glyph for as '?'
}

float TextMetrics::width(std::string_view text, float size) const {
    float ems = 0;
    for (std::size_t at = 0; at < text.size();) ems += advance_em(decode(text, at));
    // The renderer rounds the pixel size; half a unit more covers rounding up.
    return ems * (size + 0.5f);
}

FittedText fit_text(std::string_view text, vec2 box, float size, float min_size, const TextMetrics& m) {
    FittedText out;
    out.text = std::string(text);
    out.size = size;
    const auto paras = paragraphs(text);
    out.lines = static_cast<int>(paras.size());
    const auto measure = [&](const std::vector<std::string>& lines, float s) {
        float w = 0;
        for (const std::string& l : lines) w = std::max(w, m.width(l, s));
        return vec2(w, m.line_height(s) * static_cast<float>(lines.size()));
    };
    // Makes `lines` the result at size `s`. `wrapped` and `cut` are left to the stage that calls
    // it, since only that stage knows how the lines came about.
    const auto accept = [&](std::vector<std::string> lines, float s) {
        out.extent = measure(lines, s);
        out.size = s;
        out.lines = static_cast<int>(lines.size());
        out.shrunk = s < size;
        out.text.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) out.text += (i ? "\n" : "") + lines[i];
    };
    const std::vector<std::string> as_given(paras.begin(), paras.end());
    // With no text or no area the text comes back as given, at full size. The stages below rely on
    // the positive width: in wrap, a word cut down to nothing must measure no wider than the line
    // for the loop to stop.
    if (text.empty() || box.x <= 0 || box.y <= 0) {
        out.extent = measure(as_given, size);
        return out;
    }
    min_size = std::min(min_size, size);
    const auto fits = [&](const std::vector<std::string>& lines, float s) {
        const vec2 e = measure(lines, s);
        return e.x <= box.x && e.y <= box.y + 0.01f;
    };
    // The sizes tried, largest first: the given one, then whole units down to the minimum.
    std::vector<float> sizes{size};
    // The 0.001 keeps a whole size from being tried twice: 14 with a minimum of 10 gives 14, 13,
    // 12, 11, 10. A fractional minimum is not tried itself: 10.5 stops at 11.
    for (float s = std::floor(size - 0.001f); s >= min_size; s -= 1) sizes.push_back(s);
    for (float s : sizes)
        if (fits(as_given, s)) {
            accept(as_given, s);
            return out;
        }
    for (float s : sizes) {
        std::vector<std::string> lines;
        bool ok = true;
        for (std::string_view p : paras) ok = ok && wrap(p, box.x, s, m, false, lines);
        if (ok && fits(lines, s)) {
            accept(std::move(lines), s);
            out.wrapped = out.lines > static_cast<int>(paras.size());
            return out;
        }
    }
    // Last resort: the smallest size, as many lines as the box holds, the rest cut.
    const float s = sizes.back();
    std::vector<std::string> lines;
    for (std::string_view p : paras) wrap(p, box.x, s, m, true, lines);
    // One line is kept even when the box is lower than a line. A height of 30 with lines of 14 has
    // room for 2; the 0.01 is the slack `fits` allows, so both agree.
    const auto room = static_cast<std::size_t>(std::max(1.f, std::floor((box.y + 0.01f) / m.line_height(s))));
    if (lines.size() > room) {
        lines.resize(room);
        std::string& last = lines.back();
        // If the box is narrower than the ellipsis, the line empties and the ellipsis stands
        // alone.
        while (!last.empty() && m.width(last + std::string(ellipsis), s) > box.x) {
            // Backing up over continuation bytes puts the cut before a lead byte, so no half
            // character is left.
            std::size_t cut = last.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;
            last.resize(cut);
        }
        while (!last.empty() && last.back() == ' ') last.pop_back();
        last += ellipsis;
    }
    accept(std::move(lines), s);
    out.wrapped = out.lines > static_cast<int>(paras.size());
    out.cut = true;
    return out;
}

}  // namespace fh
