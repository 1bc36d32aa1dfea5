/*
 * Records each GUI call as a draw command in pixels and decides button clicks on the spot from
 * this frame's touches. on_gui resets the pass, next hands out and fills a command slot, and the
 * drawing calls add their text, texture or style. Call order matters: it is the order of the
 * commands, and an earlier button takes a lift before a later one.
 */
#include "engine/ui/gui.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace fh {

Gui::Gui(World& world) : WorldSystem(world), input_(world.system<Input>()) {}

void Gui::on_gui() {
    // Only the count is reset; the old commands stay as storage for next to reuse.
    used_ = 0;
    used_lifts_.clear();
    matrix = mat4(1);
}

Rect Gui::to_screen(const Rect& r) const {
    const vec4 a = matrix * vec4(r.x, r.y, 0, 1);
    const vec4 b = matrix * vec4(r.x + r.width, r.y + r.height, 0, 1);
    // A matrix with a negative scale swaps the corners, so they are sorted again to keep the size
    // positive.
    return Rect::from_min_max(vec2(a), vec2(b));
}

GuiCommand& Gui::next(GuiCommandKind kind, const Rect& rect) {
    // Growing the list can move the commands, so a returned reference holds only until the
    // following call.
    if (used_ == commands_.size()) commands_.emplace_back();
    GuiCommand& c = commands_[used_++];
    c.kind = kind;
    c.rect = to_screen(rect);
    // The lengths of the first two columns give the scale without any rotation: doubling both axes
    // gives (2, 2).
    c.scale = vec2(glm::length(vec3(matrix[0])), glm::length(vec3(matrix[1])));
    // A reused slot still holds the previous pass's contents, so every field has to be set or
    // cleared here.
    c.text.clear();
    c.texture.clear();
    c.style = GuiStyle{};
    c.active = false;
    return c;
}

void Gui::draw_texture(const Rect& rect, std::string_view texture) {
    next(GuiCommandKind::Texture, rect).texture = texture;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = next(GuiCommandKind::Label, rect);
    c.text = text;
    c.style = style;
}

bool Gui::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return do_button(rect, text, {}, style);
}

bool Gui::image_button(const Rect& rect, std::string_view texture, const GuiStyle& style) {
    return do_button(rect, {}, texture, style);
}

bool Gui::do_button(const Rect& rect, std::string_view text, std::string_view texture, const GuiStyle& style) {
    GuiCommand& c = next(GuiCommandKind::Button, rect);
    c.text = text;
    c.style = style;
    // Touches count from the bottom of the screen; the GUI from the top.
    const float height = static_cast<float>(world().system<Screen>().height());
    // On a screen 720 high, a touch at y 700 is 20 pixels below the top.
    auto gui_point = [height](vec2 p) { return vec2(p.x, height - p.y); };

    bool clicked = false;
    for (const Touch& t : input_.touches()) {
        if (!c.rect.contains(gui_point(t.start_position))) continue;
        const bool inside = c.rect.contains(gui_point(t.position));
        if (t.phase == TouchPhase::Ended) {
            if (clicked || !inside) continue;
            // Where buttons overlap, a finger that has already clicked one cannot click another in
            // the same pass.
            if (std::find(used_lifts_.begin(), used_lifts_.end(), t.finger_id) != used_lifts_.end()) continue;
            used_lifts_.push_back(t.finger_id);
            clicked = true;
        } else if (t.phase != TouchPhase::Canceled && inside) {
            c.active = true;
        }
    }
    const std::string& background = c.active && !style.active_background.empty() ? style.active_background
                                                                                   : style.normal_background;
    // An image button's own texture wins over the style's backgrounds in both states.
    c.texture = texture.empty() ? std::string_view(background) : texture;
    return clicked;
}

}  // namespace fh
