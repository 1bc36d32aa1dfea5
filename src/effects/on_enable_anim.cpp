/*
 * awake finds the animation component; on_enable cross-fades to the clip and starts a routine that
 * waits for its length before deactivating the object.
 */
#include "effects/on_enable_anim.h"

#include "engine/core/game_object.h"

namespace fh {

void on_enable_anim::bind(Binding<on_enable_anim>& b) {
    b.field("anim", &on_enable_anim::anim).field("anim_name", &on_enable_anim::anim_name);
}

void on_enable_anim::awake() { anim = get_component<LegacyAnimation>(); }

void on_enable_anim::on_enable() {
    LegacyAnimation* a = anim.get();
    // No routine starts if the clip cannot play, so the object stays shown.
    if (!a || !a->cross_fade(anim_name)) return;
    const AnimationState* state = a->state(anim_name);
    start_routine(hide_after(state ? state->length() : 0));
}

Routine on_enable_anim::hide_after(float seconds) {
    co_await wait_seconds(seconds);
    game_object().set_active(false);
}

FH_REGISTER_COMPONENT(on_enable_anim);

}  // namespace fh
