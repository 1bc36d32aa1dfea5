#pragma once
// At the start of a level: no bullet of an earlier level is still in flight, and the level's
// last shot is set to be a bullet-time shot or a golden bullet.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class golden_bullet_setter : public Component {
public:
    // For each chapter from the first, its levels whose last shot is filmed in bullet time; the
    // others get the golden bullet. A chapter not listed keeps the holder's own choice.
    std::vector<std::vector<int>> bullet_time_levels;

    static void bind(Binding<golden_bullet_setter>& b);

    void start();
};

}  // namespace fh
