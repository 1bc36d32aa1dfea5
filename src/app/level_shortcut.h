#pragma once
// `--level N`: the state a player has after coming through the start-up scene and the main
// menu and pressing the button of level N there, without running those scenes.
namespace fh {

class World;

inline constexpr int levels_in_chapter = 21;
inline constexpr const char* level_scene = "1";

// Runs the first-run routine (start-up variant), gives "levels_unlocked" its menu default and
// sets the level statics as a level button does. The caller then loads the level scene.
void prepare_level_shortcut(World& world, int level);

}  // namespace fh
