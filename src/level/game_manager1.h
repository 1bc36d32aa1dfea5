#pragma once
// Audio and menu flags for the whole process. The component itself only reads the two mute
// flags from the store when it is created.
#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class GameManager1 : public Component {
public:
    static inline ProcessStatic<bool> isMusicMute{false};
    static inline ProcessStatic<bool> isSoundMute{false};
    static inline ProcessStatic<float> music_volume{0};
    static inline ProcessStatic<float> sound_volume{0};
    static inline ProcessStatic<float> sen_volume{0};
    static inline ProcessStatic<int> lang_tick{0};
    static inline ProcessStatic<bool> make_weapon_selection{false};

    void awake();
};

}  // namespace fh
