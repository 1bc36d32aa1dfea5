/*
 * Points a level button at a level by storing the number that main_menu_1 later reads on a press,
 * writing it on the label and colouring the stars by the count saved for that level.
 */
#include "menus/level_unlocked_handler.h"

#include <string>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/level_stars.h"

namespace fh {

void LevelUnlockedHandler::bind(Binding<LevelUnlockedHandler>& b) {
    b.field("MyLevel", &LevelUnlockedHandler::MyLevel).range(1, 1000).field("MyText", &LevelUnlockedHandler::MyText);
    b.field("stars", &LevelUnlockedHandler::stars);
}

void LevelUnlockedHandler::show_level(int level) {
    MyLevel = level;
    if (Text* t = MyText.get()) t->set_text(std::to_string(level));
    if (stars.empty()) return;
    // The buttons are reused between chapters, so unearned stars are dimmed again rather than
    // skipped. With 2 earned, stars 0 and 1 are lit and the rest turn dark.
    const int earned = level_stars::of(world().system<PrefStore>(), level);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (Image* star = stars[i].get())
            star->color = static_cast<int>(i) < earned ? Color{1, 0.82f, 0.25f, 1} : Color{0.08f, 0.12f, 0.09f, 0.55f};
}

FH_REGISTER_COMPONENT(LevelUnlockedHandler);

}  // namespace fh
