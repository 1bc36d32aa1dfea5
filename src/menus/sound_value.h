#pragma once
// The sound volume slider of the settings panel ("sound_value").
#include "menus/volume_setting.h"

namespace fh {

class sound_value : public VolumeSetting {
public:
    sound_value();

    static void bind(Binding<sound_value>& b) { b.template base<VolumeSetting>(); }
};

}  // namespace fh
