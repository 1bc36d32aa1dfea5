/*
 * Plays the golden bullet's fire, moving and hit clips through one audio source, which player()
 * finds on first use. start() detaches a source that sits on another object so that it outlives
 * the bullet, and play_hit_sound later gives that object a short remaining life. A fire request
 * that comes while the source is disabled is kept in fire_pending_ and replayed from start(). Play
 * requests are dropped while the bullet manager's sound switch is off.
 */
#include "weapon/golden_bullet_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "level/game_names.h"
#include "weapon/bullet_manager.h"

namespace fh {

namespace {
constexpr float player_seconds_after_hit = 0.5f;
}

void golden_bullet_sounds::bind(Binding<golden_bullet_sounds>& b) {
    b.field("bullet_fire_sound", &golden_bullet_sounds::bullet_fire_sound)
        .field("bullet_moving_sound", &golden_bullet_sounds::bullet_moving_sound)
        .field("bullet_hit_sound", &golden_bullet_sounds::bullet_hit_sound)
        .field("audio_player", &golden_bullet_sounds::audio_player);
    b.op<&golden_bullet_sounds::play_fire_sound>(msg::play_fire_sound)
        .op<&golden_bullet_sounds::play_moving_sound>(msg::play_moving_sound)
        .op<&golden_bullet_sounds::play_hit_sound>(msg::play_hit_sound)
        .op<&golden_bullet_sounds::set_repeating>("set_repeating")
        .op<&golden_bullet_sounds::set_non_repeating>("set_non_repeating")
        .op<&golden_bullet_sounds::get_player>("get_player");
}

void golden_bullet_sounds::awake() { player(); }

// The fire sound may be asked for before this component woke, as the bullet is created.
AudioSource* golden_bullet_sounds::player() {
    if (!audio_player) audio_player = game_object().get_component<AudioSource>();
    return audio_player.get();
}

void golden_bullet_sounds::start() {
    AudioSource* p = player();
    // Only a source on another object is detached; one on the bullet itself has to stay with it.
    if (p && &p->game_object() != &game_object()) p->transform().set_parent(nullptr);
    if (fire_pending_) {
        // Cleared before the call, because play_fire_sound sets it again if the source is still
        // disabled.
        fire_pending_ = false;
        play_fire_sound();
    }
}

bool golden_bullet_sounds::sound_on(World& world) { return bullet_manager::Instance(world)->is_sound_on; }

// The bullet asks for its fire sound as it is created, before its audio child is enabled:
// the sound then plays as the bullet's first frame begins.
void golden_bullet_sounds::play_fire_sound() {
    AudioSource* p = player();
    if (!p || !sound_on(world()) || bullet_fire_sound.empty()) return;
    if (!p->is_active_and_enabled()) {
        fire_pending_ = true;
        return;
    }
    p->play_one_shot(bullet_fire_sound, 1);
}

void golden_bullet_sounds::play_moving_sound() {
    AudioSource* p = player();
    if (p && sound_on(world()) && !bullet_moving_sound.empty()) p->play_one_shot(bullet_moving_sound, 1);
}

void golden_bullet_sounds::play_hit_sound() {
    AudioSource* p = player();
    if (!p || !sound_on(world())) return;
    // Looping and current playback are ended before the hit clip starts; stopping the source
    // afterwards would cut off the hit clip too.
    set_non_repeating();
    if (!bullet_hit_sound.empty()) p->play_one_shot(bullet_hit_sound, 1);
    world().destroy(p->game_object(), player_seconds_after_hit);
}

void golden_bullet_sounds::set_repeating() {
    if (AudioSource* p = player()) p->loop = true;
}

void golden_bullet_sounds::set_non_repeating() {
    AudioSource* p = player();
    if (!p) return;
    if (p->is_playing()) {
        p->clip.clear();
        p->stop();
    }
    p->loop = false;
}

FH_REGISTER_COMPONENT(golden_bullet_sounds);

}  // namespace fh
