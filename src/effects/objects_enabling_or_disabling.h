#pragma once
// Switches other objects with this one: shown with it, hidden with it, and (when asked) the
// other way round when it goes.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class ObjectsEnablingOrDisabling : public Component {
public:
    ObjectRef EnableWithThis;
    ObjectRef DisableWithThis;
    std::vector<ObjectRef> EnableWithThisMultiple;
    std::vector<ObjectRef> DisableWithThisMultiple;
    bool NeedOnDisable = false;

    static void bind(Binding<ObjectsEnablingOrDisabling>& b);

    void on_enable();
    void on_disable();

private:
    void apply(bool with_this);
};

}  // namespace fh
