#pragma once
// The sprites the game's HUD and menus draw before any art exists, painted at load from
// shapes: the scope, the crosshair, plain discs and rings, the charger pointer (an arrow each
// way and the marker over a creature), the cartridge, a tick, a star and the small icons the HUD's numbers
// carry. All but the cartridge are white with a dark rim where they stand alone, so the
// widget's colour tints them and they read on snow as on night grass.
#include <string_view>
#include <vector>

namespace fh {

struct DrawnSprite {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

// False when `name` is none of the drawn sprites.
bool draw_sprite(std::string_view name, DrawnSprite& out);

}  // namespace fh
