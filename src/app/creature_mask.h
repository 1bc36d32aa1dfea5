#pragma once
// Where the creatures are in a rendered frame, pixel by pixel: the frame is drawn once more
// with every live creature and soldier in a flat colour no scene uses, and each pixel that
// changed is theirs. Their shadows and whatever the HUD draws over them stay the same in both
// frames, so only the creatures' own visible pixels count. Tools measure how well creatures
// stand out from the ground and sky this way (tools/screenshots.py).
#include "engine/render/screenshot.h"

namespace fh {

class SceneRenderer;
class World;

// `shot` is the frame as drawn; the result is white where a creature shows and black
// elsewhere. The creatures keep the flat colour afterwards: call it last, before exiting.
FrameImage creature_mask(World& world, SceneRenderer& renderer, const FrameImage& shot);

}  // namespace fh
