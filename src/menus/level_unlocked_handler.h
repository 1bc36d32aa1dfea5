#pragma once
// A level button's level: the number it starts and the label that shows it.
#include "engine/core/component.h"

namespace fh {

class Text;

class LevelUnlockedHandler : public Component {
public:
    int MyLevel = 1;
    Ref<Text> MyText;

    static void bind(Binding<LevelUnlockedHandler>& b);

    // Makes the button start `level` and say so.
    void show_level(int level);
};

}  // namespace fh
