/*
 * Checks the triangles that fill_triangles makes for partly filled images, measured as parts of a
 * unit square. A triangle list is reduced to a total area and an area-weighted centre: the area
 * says how much is covered, the centre says which part. One test compares both with values worked
 * out by hand; the other passes zero, NaN and out-of-range amounts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/image_fill.h"

using namespace fh;

namespace {

struct Shape {
    float area = 0;
    vec2 centroid{0};
};

// Points are read three at a time. The absolute value makes the winding irrelevant, and
// overlapping triangles count twice, so an overlap shows up as too much area.
Shape measure(const std::vector<vec2>& t) {
    Shape s;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const vec2 a = t[i], b = t[i + 1], c = t[i + 2];
        const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        s.area += area;
        s.centroid += area * (a + b + c) / 3.f;
    }
    // An empty list has no area; skipping the division leaves the centroid at zero instead of NaN.
    if (s.area > 0) s.centroid /= s.area;
    return s;
}

}  // namespace

// Amounts are chosen where the swept part of the square is exactly that fraction of it (the
// sweep ends on a corner or an edge midpoint), and the centroid says which part it is.
TEST(ImageFill, EachMethodCoversItsFractionFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        vec2 centroid;
    };
    // Radial90 from origin 0, clockwise to 0.5, covers the triangle (0,0), (0,1), (1,1), whose
    // corners average to (1/3, 2/3).
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {0.15f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.85f, 0.5f}},
        {FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.25f}},
        {FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.75f}},
        {FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}},   // twelve to three o'clock
        {FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}},
        {FillMethod::Radial360, 0, true, 0.5f, {0.25f, 0.5f}},
        {FillMethod::Radial360, 1, true, 1.0f, {0.5f, 0.5f}},
        {FillMethod::Radial180, 0, false, 0.5f, {0.75f, 0.5f}},
        {FillMethod::Radial90, 0, true, 0.5f, {1 / 3.f, 2 / 3.f}},
        {FillMethod::Radial90, 0, false, 0.5f, {2 / 3.f, 1 / 3.f}},
    };
    for (const Case& c : cases) {
        std::vector<vec2> tris;
        fill_triangles(c.method, c.origin, c.clockwise, c.amount, tris);
        const Shape s = measure(tris);
        SCOPED_TRACE(::testing::Message() << "method " << int(c.method) << " origin " << c.origin << " cw " << c.clockwise
                                          << " amount " << c.amount);
        EXPECT_NEAR(s.area, c.amount, 1e-4f);
        EXPECT_NEAR(s.centroid.x, c.centroid.x, 1e-3f);
        EXPECT_NEAR(s.centroid.y, c.centroid.y, 1e-3f);
    }
}

TEST(ImageFill, NothingAtZeroAndBadAmountsAreClamped) {
    std::vector<vec2> tris;
    fill_triangles(FillMethod::Radial360, 0, true, 0, tris);
    EXPECT_TRUE(tris.empty());
    fill_triangles(FillMethod::Radial360, 0, true, std::nanf(""), tris);
    EXPECT_TRUE(tris.empty());
    // Amount 5 counts as 1, and origin 7 still gives the whole square.
    fill_triangles(FillMethod::Radial180, 7, true, 5, tris);
    EXPECT_NEAR(measure(tris).area, 1, 1e-4f);
}
