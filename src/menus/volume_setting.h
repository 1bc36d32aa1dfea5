#pragma once
// What the music and sound sliders share: a slider over a stored volume 0..1 and its
// percentage label. Each slider names its key and the static volume it keeps current.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace fh {

class Slider;
class Text;

class VolumeSetting : public Component {
public:
    Ref<Slider> sen_slider;
    Ref<Text> Per;

    static void bind(Binding<VolumeSetting>& b);

    void start() { set_value(); }
    void on_enable() { set_value(); }

    void set_value();
    void on_slider_change();

    // "50%" for 0.5; the fraction of a percent is dropped (0.996 is 99%).
    static std::string percent_label(float volume);

protected:
    VolumeSetting(std::string_view key, float& volume) : key_(key), volume_(volume) {}

private:
    std::string_view key_;  // a key of the names header, which outlives every component
    float& volume_;
};

}  // namespace fh
