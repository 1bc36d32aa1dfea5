/*
 * Seeds a weapon's ownership entry in awake and, whenever the card is enabled, reads it back to
 * switch between the locked and unlocked objects; both steps build the key from weapon_string, so
 * awake has to fill that first.
 */
#include "menus/guns.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void guns::bind(Binding<guns>& b) {
    b.field("this_weapon_no", &guns::this_weapon_no)
        .range(1, 1000)
        .field("locked_obj", &guns::locked_obj)
        .field("unlocked_obj", &guns::unlocked_obj);
    b.op<&guns::set_player_prefs>("set_player_prefs").op<&guns::activate_lock_unlock>("activate_lock_unlock");
}

void guns::awake() {
    weapon_string = std::to_string(this_weapon_no);
    set_player_prefs();
}

void guns::set_player_prefs() {
    PrefStore& prefs = world().system<PrefStore>();
    const std::string owned = key::weapons_unlocked(weapon_string);
    // An existing entry is left alone, so a weapon already owned stays owned; a missing one starts
    // as 1 for weapon 1 and 0 for the others.
    if (!prefs.has_key(owned)) prefs.set_int(owned, this_weapon_no == 1 ? 1 : 0);
}

void guns::activate_lock_unlock() {
    const bool owned = world().system<PrefStore>().get_int(key::weapons_unlocked(weapon_string)) != 0;
    if (GameObject* o = locked_obj.get()) o->set_active(!owned);
    if (GameObject* o = unlocked_obj.get()) o->set_active(owned);
}

FH_REGISTER_COMPONENT(guns);

}  // namespace fh
