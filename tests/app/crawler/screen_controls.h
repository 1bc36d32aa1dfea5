#pragma once
// What a player sees of the UI at a moment: the controls on screen, whether each is drawn
// where a finger can see it, and whether a tap at its centre would reach it.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fh {

class World;
class Selectable;

struct Control {
    std::string path;
    vec2 centre{0};
    // A tap at its centre lands on it, not on something drawn or laid over it.
    bool responds = false;
    Selectable* widget = nullptr;  // valid for the frame it was read in
};

// Every button and slider that is active, interactable, inside the screen and not covered by
// a picture drawn over its centre, in creation order.
std::vector<Control> visible_controls(World& world);

// The panels shown: active children of the canvases' roots, by path; `with_controls`: only
// those holding an active control, seen or not (under an ad, say).
std::vector<std::string> shown_panels(World& world, bool with_controls = false);

// The parts of the shown panels that hold controls and are up, as "panel/part" (the weapon
// card on show, a page of languages).
std::vector<std::string> shown_sections(World& world);

}  // namespace fh
