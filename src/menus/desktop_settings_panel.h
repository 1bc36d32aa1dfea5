#pragma once
// The desk rows of the settings panel: look and scope sensitivity sliders with their
// percentages, ON/OFF toggles for inverted look, full screen, pause on focus loss, captions and
// vsync, and the frame-rate cap, stepped through the display's rate, 30, 60, 120, 144 and
// unlimited. They show the saved settings whenever the panel opens and save each change at once
// (the window and the aim follow on the next frame).
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Slider;
class Text;

class DesktopSettingsPanel : public Component {
public:
    Ref<Slider> look_slider, scope_slider;
    Ref<Text> look_label, scope_label;
    // The ON/OFF label of each toggle, in the order of the toggles' numbers: inverted look,
    // full screen, pause on focus loss, captions.
    std::vector<Ref<Text>> toggle_labels;
    // The render scale in percent, beside its button.
    Ref<Text> render_scale_label;
    // HIGH or LOW, beside the picture quality's button.
    Ref<Text> quality_label;
    Ref<Text> frame_cap_label;

    static void bind(Binding<DesktopSettingsPanel>& b);

    void on_enable() { refresh(); }
    void start() { refresh(); }

    void on_look_changed();
    void on_scope_changed();
    // 0 inverted look, 1 full screen, 2 pause on focus loss, 3 captions, 4 vsync.
    void toggle(int number);
    // The render scale's next step: 100%, 75%, 50%, then 100% again.
    void cycle_render_scale();
    // High quality (the sun's shadows, anti-aliasing) or low, for a slow machine.
    void toggle_quality();
    void next_frame_cap();

private:
    void refresh();
    void slider_changed(Slider* slider, int setting);
};

}  // namespace fh
