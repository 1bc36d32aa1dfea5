#pragma once
// The last enemy's shot plays as a film (bullet time or the golden bullet): while it runs the
// playing HUD's buttons and sliders do not respond, and players outside the game wait.
namespace fh {

class World;

void set_hud_controls_responding(World& world, bool responding);

// From the shot until play returns to the player's view.
bool last_shot_film_playing(World& world);

}  // namespace fh
