/*
 * Turns the stored progress into a chapter number each time the chapter screen is enabled, and
 * switches two parallel lists of objects by it, so a chapter shows one look or the other.
 */
#include "menus/mission_sel_locking.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void mission_sel_locking::bind(Binding<mission_sel_locking>& b) {
    b.field("mission_unlocked", &mission_sel_locking::mission_unlocked)
        .field("mission_locked", &mission_sel_locking::mission_locked);
    b.op<&mission_sel_locking::ButonClick>("ButonClick");
}

void mission_sel_locking::on_enable() {
    levels_unlocked = world().system<PrefStore>().get_int(key::levels_unlocked);
    // Integer division by 21: progress 20 gives chapter 0, 21 gives 1, and 84 gives 4, past the
    // last index, so nothing stays locked.
    const int c = reached_chapter(levels_unlocked);
    for (int i = 0; i < missions; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at < mission_unlocked.size())
            if (GameObject* o = mission_unlocked[at].get()) o->set_active(i <= c);
        if (at < mission_locked.size())
            if (GameObject* o = mission_locked[at].get()) o->set_active(i > c);
    }
}

FH_REGISTER_COMPONENT(mission_sel_locking);

}  // namespace fh
