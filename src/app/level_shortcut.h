#pragma once
// `--level N`: the state a player has after coming through the start-up scene, before the
// main menu starts level N as its button does.
namespace fh {

class World;


// Runs the first-run routine (start-up variant) as the start-up scene would have. The runner
// then loads the menu scene and, once it is up, starts the level through it.
void prepare_level_shortcut(World& world);

}  // namespace fh
