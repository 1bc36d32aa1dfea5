#pragma once
// The chapter screen: each of the four chapters shows its locked or unlocked look, from
// "levels_unlocked", every time the screen is shown.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class mission_sel_locking : public Component {
public:
    static constexpr int levels_in_mission = 21;
    static constexpr int missions = 4;

    int levels_unlocked = 1;
    std::vector<ObjectRef> mission_unlocked;  // chapters 0..3
    std::vector<ObjectRef> mission_locked;

    static void bind(Binding<mission_sel_locking>& b);

    void on_enable();
    void ButonClick(int env_no) { (void)env_no; }

    // The 0-based chapter that holds level `unlocked`: a chapter counts as reached once the
    // progress reaches the number of the previous chapter's last level.
    static int reached_chapter(int unlocked) { return unlocked / levels_in_mission; }
};

}  // namespace fh
