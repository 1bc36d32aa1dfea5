#pragma once
// The HUD's pointer to a charging creature. Over a creature on the screen it is an arrow
// hanging just above it, pointing down at it; for a creature off the screen (or behind the
// view) it is an arrow at the screen's edge on that side, pointing out towards it. Either
// way it slides off the controls and the HUD's numbers it would cover.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fh {

class Camera;
class RectTransform;

class charger_pointer : public Component {
public:
    // ---- configuration ----
    std::vector<Ref<RectTransform>> keep_clear;  // controls and numbers it never covers
    float edge_margin = 12;  // canvas units between an edge arrow and the screen's edge
    float hang = 8;          // canvas units between the on-screen arrow's tip and the point

    static void bind(Binding<charger_pointer>& b);

    // Points at `world` as `cam` sees it; `offset` (canvas units) moves the point pointed at.
    void point_at(const Camera& cam, vec3 world, vec2 offset = vec2(0));

    // Whether the last point_at found its point off the screen, and the arrow's direction.
    bool at_edge() const { return at_edge_; }

private:
    bool at_edge_ = false;
};

}  // namespace fh
