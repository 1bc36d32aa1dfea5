#pragma once
// The playing HUD's buttons and sliders stop responding while the last shot plays as a film,
// and respond again when play returns.
namespace fh {

class World;

void set_hud_controls_responding(World& world, bool responding);

}  // namespace fh
