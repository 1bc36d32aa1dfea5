#pragma once
// The wandering positions of a soldier level (tag "dest_wand"): each soldier holds one spot at
// a time, and no two soldiers hold the same one.
#include <vector>

#include "creatures/position_pool.h"
#include "engine/core/component.h"

namespace fh {

class position_distributor : public Component {
public:
    std::vector<ObjectRef> wandering_pos;
    int counter_wand = -1;  // the last index handed out

    static void bind(Binding<position_distributor>& b);

    void awake();

    // Hands the soldier a free spot other than `held` and releases `held` (-1: none). With no
    // free spot the soldier keeps the one it holds and gets no answer.
    void get_random_position(GameObject& soldier, int held);
    void release_position(int index) { pool_.release(index); }
    bool is_held(int index) const { return pool_.is_held(index); }

private:
    PositionPool pool_;
};

}  // namespace fh
