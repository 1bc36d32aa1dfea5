#pragma once
// On the success panel: reports a win of the highest level the player had reached.
#include "engine/core/component.h"

namespace fh {

class Get_Data_From_Server;

class level_complete_analytics : public Component {
public:
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<level_complete_analytics>& b);

    void start();
};

}  // namespace fh
