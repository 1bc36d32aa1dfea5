#pragma once
// Level state shared by the whole process (static), and the level's own manager on the HUD
// object. The statics survive scene loads; a new process starts from the values below.
#include "engine/core/component.h"

namespace fh {

class GameManager : public Component {
public:
    static inline int level_no = 0;
    static inline int ChapterNum = 1;
    static inline int Time_to_over = 0;
    static inline int soldier_killed = 0;
    static inline int humvee_destroyed = 0;
    static inline int heli_destroyed = 0;
    static inline bool waves_completed = false;
    static inline int level_start_count = 0;

    // Back to the values of a new process (tests run many levels in one process).
    static void reset_statics();

    void on_enable();
    void start();
};

}  // namespace fh
