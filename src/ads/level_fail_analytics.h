#pragma once
// On the fail panel: reports each failure of the first five levels with the count so far.
#include "engine/core/component.h"

namespace fh {

class Get_Data_From_Server;

class Level_Fail_Analytics : public Component {
public:
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<Level_Fail_Analytics>& b);

    void start();
};

}  // namespace fh
