/*
 * Enabling puts the listener last in the audio system's list; disabling takes it out, if that
 * system exists.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace fh {

void AudioListener::on_enable() { world().system<AudioSystem>().set_listener(this, true); }

void AudioListener::on_disable() {
    if (auto* audio = world().find_system<AudioSystem>()) audio->set_listener(this, false);
}

FH_REGISTER_COMPONENT(AudioListener);

}  // namespace fh
