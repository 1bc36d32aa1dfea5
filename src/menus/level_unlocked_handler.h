#pragma once
// A level button's level: the number it starts, the label that shows it and the stars the
// level has earned.
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Image;
class Text;

class LevelUnlockedHandler : public Component {
public:
    int MyLevel = 1;
    Ref<Text> MyText;
    std::vector<Ref<Image>> stars;  // lit, one by one, for the stars the level has earned

    static void bind(Binding<LevelUnlockedHandler>& b);

    // Makes the button start `level` and say so, with its stars.
    void show_level(int level);
};

}  // namespace fh
