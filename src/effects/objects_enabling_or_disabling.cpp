/*
 * Both events go through apply, which passes its flag to the enable references and the opposite to
 * the disable references.
 */
#include "effects/objects_enabling_or_disabling.h"

#include "engine/core/game_object.h"
#include "level/game_helpers.h"

namespace fh {

void ObjectsEnablingOrDisabling::bind(Binding<ObjectsEnablingOrDisabling>& b) {
    b.field("EnableWithThis", &ObjectsEnablingOrDisabling::EnableWithThis)
        .field("DisableWithThis", &ObjectsEnablingOrDisabling::DisableWithThis)
        .field("EnableWithThisMultiple", &ObjectsEnablingOrDisabling::EnableWithThisMultiple)
        .field("DisableWithThisMultiple", &ObjectsEnablingOrDisabling::DisableWithThisMultiple)
        .field("NeedOnDisable", &ObjectsEnablingOrDisabling::NeedOnDisable);
}

// `with_this` true: this object came on; false: it went off.
void ObjectsEnablingOrDisabling::apply(bool with_this) {
    // Single references go first and the lists after them, so an object named more than once ends
    // with the last setting: in both lists, it follows the disable one.
    set_shown(EnableWithThis, with_this);
    set_shown(DisableWithThis, !with_this);
    for (const ObjectRef& o : EnableWithThisMultiple) set_shown(o, with_this);
    for (const ObjectRef& o : DisableWithThisMultiple) set_shown(o, !with_this);
}

void ObjectsEnablingOrDisabling::on_enable() { apply(true); }

void ObjectsEnablingOrDisabling::on_disable() {
    // With NeedOnDisable off, the others stay as on_enable left them.
    if (NeedOnDisable) apply(false);
}

FH_REGISTER_COMPONENT(ObjectsEnablingOrDisabling);

}  // namespace fh
