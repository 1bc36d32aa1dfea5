/*
 * Makes a firing position's cover flags and its step-out point available by name, so that level
 * data can set them.
 */
#include "creatures/target_properties.h"

namespace fh {

void target_properties::bind(Binding<target_properties>& b) {
    b.field("pillar_new_destination", &target_properties::pillar_new_destination)
        .field("is_pillar", &target_properties::is_pillar)
        .field("is_blocker", &target_properties::is_blocker);
}

FH_REGISTER_COMPONENT(target_properties);

}  // namespace fh
