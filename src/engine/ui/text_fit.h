#pragma once
// Fitting a label's text to its box: the text keeps its size while it fits on its lines;
// otherwise it shrinks towards a minimum size, then wraps at spaces, and only as a last resort
// loses its end to an ellipsis. Widths come from the face the renderer draws with (advances
// without kerning, as it lays glyphs), so what fits here fits on screen, at any window size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace fh {

struct FittedText {
    std::string text;   // what is drawn: lines joined by '\n', ellipsis included
    float size = 0;     // font size in the label's units
    int lines = 1;
    bool shrunk = false, wrapped = false, cut = false;
    vec2 extent{0};     // width of the widest line and height of all lines, at `size`
};

// Advances of the renderer's default face. Without a readable face every glyph measures half
// its size wide, so layout stays defined (and errs wide) on a machine without the face.
class TextMetrics {
public:
    static const TextMetrics& default_face();
    // Width of `text` (one line) at `size`.
    float width(std::string_view text, float size) const;
    // Height of one line at `size`.
    float line_height(float size) const { return size * line_factor_; }

private:
    TextMetrics();
    float advance_em(std::uint32_t cp) const;
    std::vector<float> advances_;  // per code point below 0x2100, in ems; < 0 for a missing glyph
    float line_factor_ = 1;
};

// Fits `text` at `size` (at least `min_size`) into a box `box` wide and high.
FittedText fit_text(std::string_view text, vec2 box, float size, float min_size, const TextMetrics& metrics = TextMetrics::default_face());

}  // namespace fh
