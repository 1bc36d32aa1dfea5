#pragma once
// Decides when a shot becomes a golden shot: only at the last live enemy.
#include <string>

#include "engine/core/name.h"

#include "level/game_names.h"
#include "level/singleton.h"

namespace fh {

class GameObject;

class bullet_manager : public Singleton<bullet_manager> {
public:
    float bullet_damage_capacity = 100;
    bool is_sound_on = true;
    std::string enemy_tag = tag::enemy_soldier.str();

    static void bind(Binding<bullet_manager>& b);

    static bullet_manager* Instance(World& world) { return get_mInstance(world); }
    bool should_golden_bullet() const;
    // Live enemies carrying the tag: the topmost tagged object of each hierarchy, so a
    // creature's tagged glow markers do not count as enemies of their own.
    static int enemy_count(const World& world, Name tag);
    // The live enemy `part` belongs to (the topmost object of its hierarchy carrying the tag),
    // or null: a body still tagged after its death is no enemy any more.
    static GameObject* live_enemy_of(GameObject& part, Name tag);
    void set_enemy_tag(std::string tag);
    void set_bullet_damage_capacity(float capacity) { bullet_damage_capacity = capacity; }
};

}  // namespace fh
