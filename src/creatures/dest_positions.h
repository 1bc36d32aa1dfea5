#pragma once
// The firing positions of a soldier level (tag "dest_pos"), each usually cover marked by
// `target_properties`: each soldier holds one spot at a time, and no two hold the same one.
#include <vector>

#include "creatures/position_pool.h"
#include "engine/core/component.h"

namespace fh {

class dest_positions : public Component {
public:
    std::vector<ObjectRef> dest_pos;
    int counter_fired = -1;  // the last index handed out

    static void bind(Binding<dest_positions>& b);

    void awake();

    // As position_distributor::get_random_position, for firing positions; with no other spot
    // free the soldier is answered with the one it holds, and a soldier that holds none waits
    // for the next spot to come free.
    void get_random_position_for_firing(GameObject& soldier, int held);
    // Frees a spot; the longest-waiting soldier takes it at once.
    void release_position(int index);
    bool is_held(int index) const { return pool_.is_held(index); }
    std::size_t waiting() const { return waiting_.size(); }

private:
    bool present(int index) const;
    void answer(GameObject& soldier, int index);
    // A free spot goes to the longest-waiting soldier still alive.
    void offer(int index);

    PositionPool pool_;
    std::vector<ObjectRef> waiting_;  // soldiers with no spot, first come first served
};

}  // namespace fh
