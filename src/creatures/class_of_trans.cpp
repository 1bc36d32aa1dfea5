/*
 * Binds the trasn list for scene data and adds no behaviour.
 */
#include "creatures/class_of_trans.h"

namespace fh {

void class_of_trans::bind(Binding<class_of_trans>& b) { b.field("trasn", &class_of_trans::trasn); }

FH_REGISTER_COMPONENT(class_of_trans);

}  // namespace fh
