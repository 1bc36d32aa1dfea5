#pragma once
// What the runners' drivers (scripts, autostart, the pilot) need to touch the UI the way a
// finger would: where an element is on the screen, a tap on it, and the level's start control.
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace fh {

class World;
class GameObject;

// The centre of an active UI element's rectangle, in screen pixels.
std::optional<vec2> screen_centre(World& world, const std::string& path);
std::optional<vec2> screen_centre(const GameObject& element);
// A press and release at the element's centre; false when it is not on screen.
bool tap_element(World& world, const GameObject& element, int finger);
bool tap_element(World& world, const std::string& path, int finger);
// The active button bound to the level builder's start operation.
GameObject* find_start_control(World& world);

}  // namespace fh
