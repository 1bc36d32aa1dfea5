/*
 * Finds UI elements and touches them through Input at the centre of their screen rectangle; the
 * path overloads look the object up and hand over to the object ones.
 */
#include "app/ui_fingers.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace fh {

// An element that is inactive, itself or through a parent, or has no RectTransform gives nullopt,
// which makes a tap on it return false.
std::optional<vec2> screen_centre(const GameObject& element) {
    if (!element.active_in_hierarchy()) return std::nullopt;
    auto* rect = element.get_component<RectTransform>();
    if (!rect) return std::nullopt;
    const Rect r = rect->screen_rect();
    return vec2(r.x + r.width / 2, r.y + r.height / 2);
}

std::optional<vec2> screen_centre(World& world, const std::string& path) {
    GameObject* o = world.find(path);
    return o ? screen_centre(*o) : std::nullopt;
}

bool tap_element(World& world, const GameObject& element, int finger) {
    const auto at = screen_centre(element);
    if (!at) return false;
    Input& input = world.system<Input>();
    input.touch_down(finger, *at);
    input.touch_up(finger, *at);
    return true;
}

bool tap_element(World& world, const std::string& path, int finger) {
    GameObject* o = world.find(path);
    return o && tap_element(world, *o, finger);
}

// Matches the operation bound to the click, not the object's name or path. The first match wins;
// nullptr means no button has it.
GameObject* find_start_control(World& world) {
    for (Button* b : world.find_objects_of_type<Button>())
        for (const EventBinding& binding : b->on_click)
            if (binding.operation == "start_the_game") return &b->game_object();
    return nullptr;
}

}  // namespace fh
