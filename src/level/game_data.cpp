/*
 * Exposes the weapon selection as reads and writes of the store, beside weapon values bound as
 * data fields.
 */
#include "level/game_data.h"

#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void game_data::bind(Binding<game_data>& b) {
    b.field("ist_clip_size", &game_data::ist_clip_size).at_least(0)
        .field("ist_damage", &game_data::ist_damage)
        .field("zoom", &game_data::zoom)
        .field("skin", &game_data::skin);
}

// A missing selection is stored as weapon 1 before it is read, so this const getter may write to
// the store.
int game_data::ist_weapon_no() const {
    PrefStore& prefs = world().system<PrefStore>();
    if (!prefs.has_key(key::weapon_sel_1)) prefs.set_int(key::weapon_sel_1, 1);
    return prefs.get_int(key::weapon_sel_1);
}

void game_data::set_ist_weapon_no(int value) { world().system<PrefStore>().set_int(key::weapon_sel_1, value); }

FH_REGISTER_COMPONENT(game_data);

}  // namespace fh
