#pragma once
// Reports a level's start, the first time each level is reached in order.
#include "engine/core/component.h"

namespace fh {

class Get_Data_From_Server;

class level_Start_analytics : public Component {
public:
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<level_Start_analytics>& b);

    void start();
};

}  // namespace fh
