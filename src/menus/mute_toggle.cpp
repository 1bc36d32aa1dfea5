/*
 * Shows one of two looks by a stored string. Enabling and both swap messages run the same re-read,
 * so the flag must be stored before a message is sent.
 */
#include "menus/mute_toggle.h"

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "level/game_names.h"

namespace fh {

void mute_toggle::bind(Binding<mute_toggle>& b) {
    b.field("key", &mute_toggle::key).field("muted_look", &mute_toggle::muted_look).field("playing_look",
                                                                                            &mute_toggle::playing_look);
    b.op<&mute_toggle::sprite_swap>(msg::sprite_swap).op<&mute_toggle::sprite_swap2>(msg::sprite_swap2);
}

void mute_toggle::refresh() {
    // Just the exact text "yes" counts as muted; other text gives the playing look.
    const bool muted = world().system<PrefStore>().get_string(key) == "yes";
    if (GameObject* o = muted_look.get()) o->set_active(muted);
    if (GameObject* o = playing_look.get()) o->set_active(!muted);
}

FH_REGISTER_COMPONENT(mute_toggle);

}  // namespace fh
