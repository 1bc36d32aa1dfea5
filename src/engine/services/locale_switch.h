#pragma once
// Lets data switch the player's language: language buttons and pager arrows bind to these.
#include <string>

#include "engine/core/component.h"

namespace fh {

class LocaleSwitch : public Component {
public:
    static void bind(Binding<LocaleSwitch>& b);

    void set_language(std::string code);
    // 1-based, in the order of the language list.
    void set_language_index(int number);
    // Steps through the list, wrapping round at either end.
    void next_language();
    void previous_language();
};

}  // namespace fh
