#pragma once
// A pager over a set of panels, one shown at a time; the arrows step round entries 1..last
// and never show entry 0.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class langHandler : public Component {
public:
    std::vector<ObjectRef> Panels;
    int Curr = 1;

    static void bind(Binding<langHandler>& b);

    void on_enable() { show_current(); }
    void NextPressed();
    void PreviousPressed();

private:
    void show_current();
    void click();
};

}  // namespace fh
