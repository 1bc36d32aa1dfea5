/*
 * Shows the desktop settings and writes the player's changes back to them. Each handler changes
 * one setting and then calls the same refresh, which reads every shown value from the settings
 * again, so the labels follow what is stored and not what was clicked. The widgets are optional:
 * one that is not bound is passed over.
 */
#include "menus/desktop_settings_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/desktop_settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/game_names.h"
#include "menus/volume_setting.h"

namespace fh {
namespace {

// The position in this table is both the number a toggle button passes and the index of its label,
// so 0 is the inverted look and 3 the captions. Reordering it means changing the buttons and
// labels as well.
constexpr DesktopSetting toggles[] = {DesktopSetting::InvertLook, DesktopSetting::FullScreen,
                                      DesktopSetting::PauseOnFocusLoss, DesktopSetting::Captions,
                                      DesktopSetting::VSync};

}  // namespace

void DesktopSettingsPanel::bind(Binding<DesktopSettingsPanel>& b) {
    using P = DesktopSettingsPanel;
    b.field("look_slider", &P::look_slider)
        .field("scope_slider", &P::scope_slider)
        .field("look_label", &P::look_label)
        .field("scope_label", &P::scope_label)
        .field("toggle_labels", &P::toggle_labels)
        .field("render_scale_label", &P::render_scale_label)
        .field("quality_label", &P::quality_label)
        .field("frame_cap_label", &P::frame_cap_label);
    b.op<&P::on_look_changed>("on_look_changed").op<&P::on_scope_changed>("on_scope_changed").op<&P::toggle>("toggle")
        .op<&P::cycle_render_scale>("cycle_render_scale")
        .op<&P::toggle_quality>("toggle_quality");
    b.op<&P::next_frame_cap>("next_frame_cap");
}

void DesktopSettingsPanel::refresh() {
    const DesktopSettings& settings = world().system<DesktopSettings>();
    const auto show = [&](Slider* slider, Text* label, DesktopSetting s) {
        const float v = settings.value(s);
        // Setting the slider silently matters: a notification would call the change handler, which
        // calls this refresh again.
        if (slider) slider->set_value_without_notify(v);
        if (label) label->set_text(VolumeSetting::percent_label(v));
    };
    show(look_slider.get(), look_label.get(), DesktopSetting::LookSensitivity);
    show(scope_slider.get(), scope_label.get(), DesktopSetting::ScopeSensitivity);
    // A stored scale under 0.5 is shown as 50 %.
    if (Text* t = render_scale_label.get())
        t->set_text(VolumeSetting::percent_label(std::max(settings.value(DesktopSetting::RenderScale), 0.5f)));
    if (Text* t = quality_label.get()) t->set_key(settings.on(DesktopSetting::HighQuality) ? "quality_high" : "quality_low");
    // Stops at the shorter of the two lists, so missing labels do no harm.
    for (std::size_t i = 0; i < std::size(toggles) && i < toggle_labels.size(); ++i)
        if (Text* t = toggle_labels[i].get()) t->set_key(settings.on(toggles[i]) ? "on" : "off");
    if (Text* t = frame_cap_label.get()) {
        // A negative cap stands for the display's own rate and zero for no limit; a positive one
        // is shown as the number itself.
        const int cap = settings.frame_cap();
        if (cap < 0) t->set_key("frame_cap_display");
        else if (cap == 0) t->set_key("frame_cap_unlimited");
        else t->set_text(std::to_string(cap));
    }
}

void DesktopSettingsPanel::next_frame_cap() {
    DesktopSettings& settings = world().system<DesktopSettings>();
    // The setting stores an index into the list of caps, not the cap itself. The remainder wraps
    // the last entry round to the first: with four entries, 3 becomes (3 + 1) % 4 = 0.
    const int next = (static_cast<int>(settings.value(DesktopSetting::FrameCap)) + 1) %
                     static_cast<int>(DesktopSettings::frame_caps.size());
    settings.set(DesktopSetting::FrameCap, static_cast<float>(next));
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
    refresh();
}

void DesktopSettingsPanel::slider_changed(Slider* slider, int setting) {
    if (!slider) return;
    // The value goes to the settings first, and the refresh then takes the label's percentage from
    // there.
    world().system<DesktopSettings>().set(static_cast<DesktopSetting>(setting), slider->value());
    refresh();
}

void DesktopSettingsPanel::on_look_changed() {
    slider_changed(look_slider.get(), static_cast<int>(DesktopSetting::LookSensitivity));
}

void DesktopSettingsPanel::on_scope_changed() {
    slider_changed(scope_slider.get(), static_cast<int>(DesktopSetting::ScopeSensitivity));
}

void DesktopSettingsPanel::toggle(int number) {
    // The number comes from the button's configuration, so one outside the table is logged and
    // changes nothing.
    if (number < 0 || number >= static_cast<int>(std::size(toggles))) {
        log_line("no desk setting number " + std::to_string(number));
        return;
    }
    world().system<DesktopSettings>().toggle(toggles[number]);
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
    refresh();
}

void DesktopSettingsPanel::cycle_render_scale() {
    DesktopSettings& settings = world().system<DesktopSettings>();
    const float now = settings.value(DesktopSetting::RenderScale);
    // Steps 1, 0.75, 0.5 and back to 1. The limits lie halfway between the steps, so a stored
    // value that matches none of them still moves on: 0.8 counts as 0.75 and goes to 0.5.
    settings.set(DesktopSetting::RenderScale, now > 0.875f ? 0.75f : now > 0.625f ? 0.5f : 1.f);
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
    refresh();
}

void DesktopSettingsPanel::toggle_quality() {
    world().system<DesktopSettings>().toggle(DesktopSetting::HighQuality);
    if (GameObject* camera = world().find_with_tag(tag::MainCamera)) camera->send_message(msg::Click);
    refresh();
}

FH_REGISTER_COMPONENT(DesktopSettingsPanel);

}  // namespace fh
