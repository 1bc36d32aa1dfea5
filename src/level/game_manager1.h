#pragma once
// Audio and menu flags for the whole process. The component itself only reads the two mute
// flags from the store when it is created.
#include "engine/core/component.h"

namespace fh {

class GameManager1 : public Component {
public:
    static inline bool isMusicMute = false;
    static inline bool isSoundMute = false;
    static inline float music_volume = 0;
    static inline float sound_volume = 0;
    static inline float sen_volume = 0;
    static inline int lang_tick = 0;
    static inline bool make_weapon_selection = false;

    static void reset_statics();

    void awake();
};

}  // namespace fh
