/*
 * Plays a random clink on each collision and leaves a puff there if one is set. start() finds the
 * audio source that update() and the collision handler share.
 */
#include "weapon/shell_drop.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/object_template.h"

namespace fh {

void ShellDrop::bind(Binding<ShellDrop>& b) {
    b.field("ParticleHit", &ShellDrop::ParticleHit).field("Sounds", &ShellDrop::Sounds);
}

void ShellDrop::start() {
    // Without sounds the reference stays empty, and both pitch and clink are skipped.
    if (!Sounds.empty()) audiosource = game_object().get_component<AudioSource>();
}

void ShellDrop::update() {
    if (AudioSource* src = audiosource.get()) src->pitch = time().scale;
}

void ShellDrop::on_collision_enter(const Collision&) {
    if (AudioSource* src = audiosource.get(); src && !Sounds.empty()) {
        const int pick = random().range_int(0, static_cast<int>(Sounds.size()));
        src->play_one_shot(Sounds[static_cast<std::size_t>(pick)]);
    }
    if (ParticleHit) {
        // Every collision makes its own puff, removed after 3 seconds.
        GameObject& puff = world().instantiate(*ParticleHit, transform().position(), transform().rotation());
        world().destroy(puff, 3);
    }
}

FH_REGISTER_COMPONENT(ShellDrop);

}  // namespace fh
