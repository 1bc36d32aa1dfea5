#pragma once
// On a screen that needs the promotion: starts again whatever download of the catalogue is
// still missing.
#include "engine/core/component.h"

namespace fh {

class Get_Data_From_Server;

class ServerCalling : public Component {
public:
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<ServerCalling>& b);

    void start();
};

}  // namespace fh
