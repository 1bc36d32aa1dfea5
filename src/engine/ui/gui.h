#pragma once
// The immediate-mode GUI: components draw and ask for buttons from their on_gui hook, every
// frame. Rectangles are in GUI units, origin at the top-left of the screen, y down, mapped
// to pixels by `matrix` (identity at the start of each pass). The pass records draw
// commands in screen pixels for the renderer; they are replaced by the next pass.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/ui/gui_style.h"
#include "engine/ui/rect.h"

namespace fh {

class Input;

enum class GuiCommandKind { Texture, Label, Button };

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Texture;
    Rect rect;             // pixels, origin top-left
    vec2 scale{1};         // the matrix's scale, for text size
    std::string text;
    std::string texture;   // the texture drawn, or the button's background for its state
    GuiStyle style;
    bool active = false;   // a button held down by a finger that began on it
};

class Gui : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::gui;
    explicit Gui(World& world);

    mat4 matrix{1};

    void draw_texture(const Rect& rect, std::string_view texture);
    void label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    // True in the frame a touch (or the mouse) that came down inside the rectangle lifts
    // inside it. A lift is used by the first button that takes it in the pass.
    bool button(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    bool image_button(const Rect& rect, std::string_view texture, const GuiStyle& style = {});

    // GUI units under the current matrix to pixels (origin top-left).
    Rect to_screen(const Rect& rect) const;

    std::span<const GuiCommand> commands() const { return {commands_.data(), used_}; }

    // Starts the pass, before the components' on_gui hooks.
    void on_gui() override;

private:
    GuiCommand& next(GuiCommandKind kind, const Rect& rect);
    bool do_button(const Rect& rect, std::string_view text, std::string_view texture, const GuiStyle& style);

    Input& input_;
    // Reused from pass to pass, so a steady GUI allocates nothing per frame.
    std::vector<GuiCommand> commands_;
    std::size_t used_ = 0;
    std::vector<int> used_lifts_;
};

}  // namespace fh
