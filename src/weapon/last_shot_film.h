#pragma once
// The last enemy's shot plays as a film (bullet time or the golden bullet), a cut scene: while
// it runs the playing HUD is put away behind black bars, so its buttons and sliders cannot be
// pressed, and players outside the game wait.
namespace fh {

class World;

// Frames the screen for a film, or gives the HUD back with play (unless the level ended
// meanwhile: its result panel is then what the player sees).
void frame_as_film(World& world, bool filming);

// From the shot until play returns to the player's view.
bool last_shot_film_playing(World& world);

}  // namespace fh
