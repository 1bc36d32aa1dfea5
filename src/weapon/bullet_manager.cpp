/*
 * Counts the live enemies under a tag and allows a golden shot when exactly one is left.
 */
#include "weapon/bullet_manager.h"

#include "creatures/enemy_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

void bullet_manager::bind(Binding<bullet_manager>& b) {
    b.field("enemy_tag", &bullet_manager::enemy_tag);
    b.op<&bullet_manager::should_golden_bullet>("should_golden_bullet")
        .op<&bullet_manager::set_enemy_tag>("set_enemy_tag")
        .op<&bullet_manager::set_bullet_damage_capacity>("set_bullet_damage_capacity");
}

bool bullet_manager::should_golden_bullet() const { return enemy_count(world(), Name(enemy_tag)) == 1; }

int bullet_manager::enemy_count(const World& world, Name tag) {
    int n = 0;
    // The walk starts at the parent, so an object's own tag does not exclude it. Two soldiers with
    // one tagged marker each, one of them dead, make four tagged objects: both markers and the
    // dead soldier drop out, leaving 1. An object without enemy_damage counts as live.
    for (const GameObject* o : world.find_all_with_tag(tag)) {
        bool inside_enemy = false;
        for (const Transform* up = o->transform().parent(); up && !inside_enemy; up = up->parent())
            inside_enemy = up->game_object().compare_tag(tag);
        // A creature keeps its tag for a while after its death; it is no enemy any more.
        const auto* damage = o->get_component<enemy_damage>();
        n += !inside_enemy && !(damage && damage->is_dead);
    }
    return n;
}

void bullet_manager::set_enemy_tag(std::string tag) {
    if (!tag.empty()) enemy_tag = std::move(tag);
}

FH_REGISTER_COMPONENT(bullet_manager);

}  // namespace fh
