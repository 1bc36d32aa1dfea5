/*
 * Keeps a stored volume, its slider, its percentage label and a shared float in step. Both
 * starting and slider changes end in set_value(), which reads the store and pushes the result to
 * the other three. A derived class supplies the key and the float.
 */
#include "menus/volume_setting.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace fh {

void VolumeSetting::bind(Binding<VolumeSetting>& b) {
    b.field("sen_slider", &VolumeSetting::sen_slider).field("Per", &VolumeSetting::Per);
    b.op<&VolumeSetting::set_value>("set_value").op<&VolumeSetting::on_slider_change>("on_slider_change");
}

std::string VolumeSetting::percent_label(float volume) {
    return std::to_string(static_cast<int>(volume * 100.f)) + "%";
}

void VolumeSetting::set_value() {
    PrefStore& prefs = world().system<PrefStore>();
    if (!prefs.has_key(key_)) prefs.set_float(key_, 0.5f);
    const float v = prefs.get_float(key_);
    // Quietly: the slider's own change event would write the value straight back.
    if (Slider* s = sen_slider.get()) s->set_value_without_notify(v);
    // Writes through the reference given to the constructor, so code reading that float gets the
    // new volume.
    volume_ = v;
    if (Text* t = Per.get()) t->set_text(percent_label(v));
}

void VolumeSetting::on_slider_change() {
    const Slider* s = sen_slider.get();
    if (!s) return;
    // Clamped before saving: a slider value of 1.3 is stored as 1, and set_value() then shows
    // 100%.
    world().system<PrefStore>().set_float(key_, std::clamp(s->value(), 0.f, 1.f));
    set_value();
}

}  // namespace fh
