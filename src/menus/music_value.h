#pragma once
// The music volume slider of the settings panel ("music_value").
#include "menus/volume_setting.h"

namespace fh {

class music_value : public VolumeSetting {
public:
    music_value();

    static void bind(Binding<music_value>& b) { b.template base<VolumeSetting>(); }
};

}  // namespace fh
