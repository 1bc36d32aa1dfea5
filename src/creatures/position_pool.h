#pragma once
// The reservations behind the soldiers' position providers: which spots are held, and a fair
// draw among the free ones. A draw with nothing free answers -1 instead of trying forever.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace fh {

class PositionPool {
public:
    void reset(std::size_t spots) { held_.assign(spots, false); }

    // A free, present spot drawn uniformly, or -1.
    int draw(Random& random, const std::vector<ObjectRef>& spots) {
        if (held_.size() != spots.size()) held_.resize(spots.size(), false);
        free_.clear();
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (!held_[i] && spots[i]) free_.push_back(static_cast<int>(i));
        if (free_.empty()) return -1;
        return free_[static_cast<std::size_t>(random.range_int(0, static_cast<int>(free_.size())))];
    }
    // One hand-out: draws a free spot, releases `held` (-1: none) and holds the new one. With no
    // spot free the soldier keeps `held`; the first such miss of the level is logged.
    int hand_out(Random& random, const std::vector<ObjectRef>& spots, int held, const GameObject& soldier,
                 std::string_view what) {
        const int drawn = draw(random, spots);
        if (drawn < 0) {
            if (!reported_full_) log_line(std::string("no free ") + std::string(what) + " for " + soldier.path());
            reported_full_ = true;
            return -1;
        }
        release(held);
        hold(drawn);
        return drawn;
    }
    void hold(int index) { set(index, true); }
    void release(int index) { set(index, false); }
    bool is_held(int index) const {
        return index >= 0 && index < static_cast<int>(held_.size()) && held_[static_cast<std::size_t>(index)];
    }

private:
    void set(int index, bool on) {
        if (index >= 0 && index < static_cast<int>(held_.size())) held_[static_cast<std::size_t>(index)] = on;
    }
    std::vector<bool> held_;
    std::vector<int> free_;  // kept between draws so a draw allocates nothing once warm
    bool reported_full_ = false;
};

}  // namespace fh
