#pragma once
// The new-games button: opens the store page of one of the promoted new games. Offline it
// switches itself off.
#include "engine/core/component.h"

namespace fh {

class Get_Data_From_Server;

class Top_new_games : public Component {
public:
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<Top_new_games>& b);

    void start();
    void open_top_new_game();
};

}  // namespace fh
