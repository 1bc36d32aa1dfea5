/*
 * Shows the cartridge count as a row of icons: start fills it from the clip size in game_data, and
 * later counts arrive through the bound set_bullet_active operation.
 */
#include "weapon/clip_size_manager.h"

#include "engine/core/game_object.h"
#include "level/game_data.h"
#include "level/game_names.h"

namespace fh {

void clip_size_manager::bind(Binding<clip_size_manager>& b) {
    b.field("bullets", &clip_size_manager::bullets).field("fired_bullet_anim", &clip_size_manager::fired_bullet_anim);
    b.op<&clip_size_manager::set_bullet_active>(msg::set_bullet_active);
}

void clip_size_manager::start() {
    const int clip = game_data::Instance(world())->ist_clip_size;
    set_bullet_active(clip);
    // Set after the first call, which compares against the initial 0 and so does not turn
    // fired_bullet_anim on for a full clip.
    last_time_bullets = clip;
}

void clip_size_manager::set_bullet_active(int numbers) {
    if (numbers < last_time_bullets)
        if (GameObject* fired = fired_bullet_anim.get()) fired->set_active(true);
    // Icon 0 is the strip's decoration and keeps its own state.
    for (std::size_t i = 1; i < bullets.size(); ++i)
        if (GameObject* icon = bullets[i].get()) icon->set_active(static_cast<int>(i) <= numbers);
}

FH_REGISTER_COMPONENT(clip_size_manager);

}  // namespace fh
