/*
 * Fills the level grid from the saved progress and the chosen chapter. on_enable settles the
 * chapter first, since the unlocked count and the level numbers both depend on it, then hands each
 * button to show_entry, which picks the locked or unlocked object and gives its
 * LevelUnlockedHandler the level number. main_menu_1 uses the layout helpers as well, to refuse a
 * level that has no layout file.
 */
#include "menus/level_selection_locking.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/services/pref_store.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "menus/level_unlocked_handler.h"
#include "menus/main_menu_1.h"
#include "menus/mission_sel_locking.h"

namespace fh {

void level_selection_locking::bind(Binding<level_selection_locking>& b) {
    b.field("unlocked_levels", &level_selection_locking::unlocked_levels)
        .field("locked_levels", &level_selection_locking::locked_levels);
}

int level_selection_locking::unlocked_in_chapter(int unlocked, int m) {
    const int c = mission_sel_locking::reached_chapter(unlocked);
    // In the chapter reached, the remainder is the count: with 21 levels to a chapter, 25 unlocked
    // gives 4. For a chapter already passed the whole total comes back, which on_enable uses as a
    // limit to compare button numbers with.
    if (c == m) return unlocked % mission_sel_locking::levels_in_mission;
    return c > m ? unlocked : 0;
}

int level_selection_locking::chapter_of_newest(int unlocked) {
    const int per = mission_sel_locking::levels_in_mission;
    // Rounds up: with 21 levels to a chapter, 21 gives 41 / 21 = 1 and 22 gives 42 / 21 = 2. The
    // clamp raises the 0 that no progress gives to chapter 1.
    return std::clamp((unlocked + per - 1) / per, 1, mission_sel_locking::missions);
}

std::string level_selection_locking::layout_file(int level) {
    return "templates/levels/level_" + std::to_string(level) + ".json";
}

bool level_selection_locking::layout_exists(World& world, int level) {
    return world.system<Assets>().exists(layout_file(level));
}

void level_selection_locking::on_enable() {
    levels_unlocked = world().system<PrefStore>().get_int(key::levels_unlocked);
    // Opened straight from a level's Next: show the chapter of the level that comes next.
    if (main_menu_1::IsCameDirect) GameManager::ChapterNum = chapter_of_newest(levels_unlocked);
    // ChapterNum counts from 1 and mission_selected from 0; a ChapterNum of 0 is clamped to the
    // first chapter.
    mission_selected = std::clamp(GameManager::ChapterNum - 1, 0, mission_sel_locking::missions - 1);
    const int k = unlocked_in_chapter(levels_unlocked, mission_selected);
    for (int i = 1; i <= mission_sel_locking::levels_in_mission; ++i) {
        const int level = mission_selected * mission_sel_locking::levels_in_mission + i;
        // A level without a layout cannot be played yet, however far the player has come.
        show_entry(i, level, i <= k && layout_exists(world(), level), i == k);
    }
}

void level_selection_locking::show_entry(int i, int level, bool unlocked, bool newest) {
    const auto at = static_cast<std::size_t>(i);
    for (const auto* looks : {&unlocked_levels, &locked_levels}) {
        if (at >= looks->size()) continue;
        GameObject* o = (*looks)[at].get();
        if (!o) continue;
        o->set_active((looks == &unlocked_levels) == unlocked);
        if (auto* handler = o->get_component<LevelUnlockedHandler>()) handler->show_level(level);
    }
    // The animator runs on the newest level's button alone. It has to be switched off on the
    // others, because the same buttons are reused for each chapter.
    if (at < unlocked_levels.size())
        if (GameObject* o = unlocked_levels[at].get())
            if (auto* anim = o->get_component<Animator>()) anim->set_enabled(newest);
}

FH_REGISTER_COMPONENT(level_selection_locking);

}  // namespace fh
