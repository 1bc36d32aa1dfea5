/*
 * Clears both shared golden-bullet flags as a level starts, then picks the kind of last shot by
 * looking the level number up in the current chapter's list.
 */
#include "weapon/golden_bullet_setter.h"

#include <algorithm>
#include <cstddef>

#include "level/game_manager.h"
#include "weapon/bullet.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/gun_handdle.h"

namespace fh {

void golden_bullet_setter::bind(Binding<golden_bullet_setter>& b) {
    b.field("bullet_time_levels", &golden_bullet_setter::bullet_time_levels);
}

void golden_bullet_setter::start() {
    golden_effect_controller::is_golden_bullet = false;
    Bullet::is_golden_bullet = false;
    GunHanddle* holder = GunHanddle::instance.get();
    // Chapters count from 1 and the lists from 0, so chapter 3 reads index 2. Chapter 0 would wrap
    // to a huge index, and the test below turns it away.
    const auto chapter = static_cast<std::size_t>(GameManager::ChapterNum - 1);
    if (!holder || GameManager::ChapterNum < 1 || chapter >= bullet_time_levels.size()) return;
    const std::vector<int>& levels = bullet_time_levels[chapter];
    holder->useNewGoldenBullet = std::find(levels.begin(), levels.end(), GameManager::level_no.value()) != levels.end();
}

FH_REGISTER_COMPONENT(golden_bullet_setter);

}  // namespace fh
