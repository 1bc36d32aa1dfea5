#pragma once
// The selected weapon and its clip, damage and zoom values. The selection itself always
// lives in the store ("weapon_sel_1"); the object holds no copy.
#include "level/singleton.h"

namespace fh {

class game_data : public Singleton<game_data> {
public:
    int ist_clip_size = 1;
    int ist_damage = 1;
    int zoom = 1;
    int skin = 1;

    static void bind(Binding<game_data>& b);

    static game_data* Instance(World& world) { return get_mInstance(world); }
    static void set_Instance(game_data* value) { set_mInstance(value); }

    int ist_weapon_no() const;
    void set_ist_weapon_no(int value);

};

}  // namespace fh
