#pragma once
// The area of the level grid a finger drags. A finger that comes down in it (on a level
// button or between them) and moves further than a tap would becomes a drag: the grid's slide
// stops, the content follows the finger, and the button it began on is not pressed when it
// lifts.
#include <optional>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Button;
class LevelSelectionScroll;

class level_grid_drag : public Component {
public:
    Ref<LevelSelectionScroll> scroll;
    float threshold = 12;  // pixels a finger moves before it drags rather than taps

    static void bind(Binding<level_grid_drag>& b);

    void update();
    void on_disable() { release(); }

private:
    void begin(int finger);
    void release();
    // The grid's buttons take no press while a drag holds them.
    void hold_buttons();

    std::optional<int> finger_;
    std::vector<Ref<Button>> held_;
};

}  // namespace fh
