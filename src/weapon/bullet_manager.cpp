#include "weapon/bullet_manager.h"

namespace fh {

void bullet_manager::bind(Binding<bullet_manager>& b) {
    b.field("enemy_tag", &bullet_manager::enemy_tag);
    b.op<&bullet_manager::should_golden_bullet>("should_golden_bullet")
        .op<&bullet_manager::set_enemy_tag>("set_enemy_tag")
        .op<&bullet_manager::set_bullet_damage_capacity>("set_bullet_damage_capacity");
}

bool bullet_manager::should_golden_bullet() const { return world().count_with_tag(enemy_tag) == 1; }

void bullet_manager::set_enemy_tag(std::string tag) {
    if (!tag.empty()) enemy_tag = std::move(tag);
}

FH_REGISTER_COMPONENT(bullet_manager);

}  // namespace fh
