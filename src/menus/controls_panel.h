#pragma once
// The controls panel, reached from the settings: one row an action (fire, scope, breath, zoom
// in and out, rocket, air strike, medic kit, pause, shop) with three cells, the keys, the mouse
// and the controller. Clicking a cell waits for the new input of that kind: the next one
// pressed becomes the action's input of its kind, saved at once; an input of another kind
// cancels (a click for the keys, a key for the others). An input that works two actions
// tints both cells and says so on the notice line; "reset to defaults" brings every default
// back. While the panel waits, no input works an action.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/desk_bindings.h"

namespace fh {

class Image;
class Text;

class ControlsPanel : public Component {
public:
    static constexpr int kinds = 3;  // keys, mouse, controller: the cells of a row
    // Row by row in the order of DeskBindings::actions, `kinds` cells a row.
    std::vector<Ref<Text>> cell_labels;
    std::vector<Ref<Image>> cell_images;
    std::vector<Ref<Text>> captions;  // the action's name on each row
    Ref<Text> notice;
    ObjectRef back_to;  // the panel the back button returns to
    Color cell_colour{0.15f, 0.18f, 0.16f, 0.85f}, conflict_colour{0.65f, 0.14f, 0.1f, 0.95f},
        listening_colour{0.6f, 0.48f, 0.1f, 0.95f};

    static void bind(Binding<ControlsPanel>& b);

    void on_enable() { refresh(); }
    void on_disable();
    void update();

    // Cell number: row × kinds + kind (0 keys, 1 mouse, 2 controller).
    void listen(int cell);
    void reset_defaults();
    // Shows the panel in place of `back_to`, or `back_to` again.
    void open();
    void close();

    bool listening() const { return listening_ >= 0; }

private:
    void refresh();
    void stop_listening();
    std::string shown(const std::string& input);
    std::string caption(DeskAction action) const;

    int listening_ = -1;
    bool ignore_clicks_ = false;  // a mouse button just bound: its release is no click
};

}  // namespace fh
