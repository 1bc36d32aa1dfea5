#pragma once
// The level grid: 21 buttons showing the levels of the chosen chapter, unlocked up to
// "levels_unlocked" and locked beyond it, refreshed every time the grid is shown. One grid
// serves every chapter: it numbers its buttons for the chapter in `GameManager::ChapterNum`.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class level_selection_locking : public Component {
public:
    int mission_selected = 0;  // chapter shown, 0-based
    int levels_unlocked = 1;
    std::vector<ObjectRef> unlocked_levels;  // entry 0 holds no level
    std::vector<ObjectRef> locked_levels;

    static void bind(Binding<level_selection_locking>& b);

    void on_enable();

    // How many of chapter `m`'s buttons are unlocked with progress `unlocked`.
    static int unlocked_in_chapter(int unlocked, int m);
    // The chapter (1-based) that holds the newest unlocked level.
    static int chapter_of_newest(int unlocked);
    // Whether level `level` has a layout to be played in.
    static bool layout_exists(World& world, int level);
    static std::string layout_file(int level);

private:
    void show_entry(int i, int level, bool unlocked, bool newest);
};

}  // namespace fh
