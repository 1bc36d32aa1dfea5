#pragma once
// Counts the ads shown, per kind, and reports each to the analytics service under the
// account's name.
#include <string>

#include "engine/core/component.h"

namespace fh {

class Get_Data_From_Server;

class Ads_Count_Analytics : public Component {
public:
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<Ads_Count_Analytics>& b);

    // "admob", "vanta", "home" or "reward"; any other kind does nothing.
    void Push_Ad_Data(std::string_view Ad_is);
};

}  // namespace fh
