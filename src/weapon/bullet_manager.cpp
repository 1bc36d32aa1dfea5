#include "weapon/bullet_manager.h"

#include <unordered_set>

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

namespace {

// The creature a part belongs to: the one whose damage it takes.
const enemy_damage* owner_of(const GameObject& o) { return o.get_component_in_parent<enemy_damage>(); }

bool inside_tagged(const GameObject& o, Name tag) {
    for (const Transform* up = o.transform().parent(); up; up = up->parent())
        if (up->game_object().compare_tag(tag)) return true;
    return false;
}

}  // namespace

// A creature keeps its tag for a while after its death, and the parts of a dead soldier keep
// theirs after the body has lost its own: neither is an enemy any more.
int bullet_manager::enemy_count(const World& world, Name tag) {
    std::unordered_set<const enemy_damage*> creatures;
    int others = 0;
    for (const GameObject* o : world.find_all_with_tag(tag)) {
        if (const enemy_damage* owner = owner_of(*o)) {
            if (!owner->is_dead) creatures.insert(owner);
        } else {
            others += !inside_tagged(*o, tag);
        }
    }
    return static_cast<int>(creatures.size()) + others;
}

GameObject* bullet_manager::live_enemy_of(GameObject& part, Name tag) {
    GameObject* enemy = nullptr;
    for (Transform* t = &part.transform(); t; t = t->parent())
        if (t->game_object().compare_tag(tag)) enemy = &t->game_object();
    const enemy_damage* owner = owner_of(part);
    return enemy && enemy->active_in_hierarchy() && !(owner && owner->is_dead) ? enemy : nullptr;
}

void bullet_manager::set_enemy_tag(std::string tag) {
    if (!tag.empty()) enemy_tag = std::move(tag);
}

FH_REGISTER_COMPONENT(bullet_manager);

}  // namespace fh
