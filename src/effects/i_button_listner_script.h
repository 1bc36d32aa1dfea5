#pragma once
// The privacy-policy info button: each press slides the policy button out or back.
#include "engine/core/component.h"

namespace fh {

class i_button_listner_script : public Component {
public:
    ObjectRef privacy_policy_button;  // carries the animator
    bool alter = false;

    static void bind(Binding<i_button_listner_script>& b);

    void i_button_listner();
};

}  // namespace fh
