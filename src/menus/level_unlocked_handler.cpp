#include "menus/level_unlocked_handler.h"

#include <string>

#include "engine/ui/text.h"

namespace fh {

void LevelUnlockedHandler::bind(Binding<LevelUnlockedHandler>& b) {
    b.field("MyLevel", &LevelUnlockedHandler::MyLevel).range(1, 1000).field("MyText", &LevelUnlockedHandler::MyText);
}

void LevelUnlockedHandler::show_level(int level) {
    MyLevel = level;
    if (Text* t = MyText.get()) t->set_text(std::to_string(level));
}

FH_REGISTER_COMPONENT(LevelUnlockedHandler);

}  // namespace fh
