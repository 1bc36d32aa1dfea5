#pragma once
// The part of an image a filled type shows, as triangles in the unit square (origin
// bottom-left, x right, y up). Linear fills are a rectangle from the origin side; radial
// fills sweep about a corner (90), an edge midpoint (180) or the centre (360), starting at
// the side `origin` names (0 bottom, 1 left or right, ... as each method counts them).
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace fh {

// Appends three points per triangle to `out`.
void fill_triangles(FillMethod method, int origin, bool clockwise, float amount, std::vector<vec2>& out);

}  // namespace fh
