// Fitting a label's text to its box: kept, shrunk, wrapped, and cut only as a last resort.
#include <gtest/gtest.h>

#include "engine/ui/text_fit.h"

using namespace fh;

TEST(TextFit, ShrinksThenWrapsThenCutsAndAlwaysStaysInItsBox) {
    const TextMetrics& m = TextMetrics::default_face();
    // Boxes for this label are stated relative to its width at size 24, so those cases hold
    // whatever the letter widths of the default face.
    const float one_line = m.width("LOOK SENSITIVITY", 24);
    struct Case {
        const char* what;
        const char* text;
        vec2 box;
        float min_size;
        bool shrunk, wrapped, cut;
    };
    // The minimum size decides between shrinking and wrapping. At 0.8 of the width the label needs
    // about 24 * 0.8 = 19.2, above its minimum of 12, so it shrinks; at 0.75 it needs about 18,
    // below its minimum of 20, so it has to wrap.
    const Case cases[] = {
        {"fits as it is", "LOOK SENSITIVITY", {one_line + 1, 30}, 12, false, false, false},
        {"a little too wide: shrinks", "LOOK SENSITIVITY", {one_line * 0.8f, 30}, 12, true, false, false},
        {"too wide to shrink into, but tall: wraps at the space", "LOOK SENSITIVITY", {one_line * 0.75f, 60}, 20, false, true, false},
        {"one long word in a small box: cut", "КОНФИДЕНЦИАЛЬНОСТЬ", {60, 20}, 12, true, false, true},
        {"a box too low for a line: shrinks", "OK", {200, 16}, 12, true, false, false},
    };
    for (const Case& c : cases) {
        const FittedText f = fit_text(c.text, c.box, 24, c.min_size, m);
        EXPECT_EQ(f.shrunk, c.shrunk) << c.what;
        EXPECT_EQ(f.wrapped, c.wrapped) << c.what;
        EXPECT_EQ(f.cut, c.cut) << c.what;
        EXPECT_LE(f.extent.x, c.box.x) << c.what;
        EXPECT_LE(f.extent.y, c.box.y + 0.01f) << c.what;
        EXPECT_GE(f.size, c.min_size) << c.what;
        // Ties the marker bytes to the flag in both directions: they must be in the text when it
        // was cut and absent when it was not.
        EXPECT_EQ(f.text.find("\xE2\x80\xA6") != std::string::npos, c.cut) << c.what << ": " << f.text;
    }
    // Wrapping keeps whole words and the given line breaks.
    EXPECT_EQ(fit_text("LOOK SENSITIVITY", {one_line * 0.75f, 60}, 24, 20, m).text, "LOOK\nSENSITIVITY");
    EXPECT_EQ(fit_text("A\nB", {200, 60}, 24, 12, m).lines, 2);
}
