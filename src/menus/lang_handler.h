#pragma once
// A pager over a set of panels, one shown at a time; the arrows step round entries 1..last
// and never show entry 0. Over the language buttons it also marks the language in use and
// opens on the page that holds it.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class langHandler : public Component {
public:
    std::vector<ObjectRef> Panels;
    int Curr = 1;
    // Optional: entry n is shown while language n is the one in use (entry 0 holds none).
    std::vector<ObjectRef> marks;
    // Languages a page holds; with marks, the pager opens on the page of the language in use.
    int languages_per_page = 0;

    static void bind(Binding<langHandler>& b);

    void on_enable();
    void NextPressed();
    void PreviousPressed();

private:
    void show_current();
    void mark_language();
    void click();
};

}  // namespace fh
