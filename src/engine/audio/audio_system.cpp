/*
 * Links the sources and listeners of a world to one mixer. Sources sit in sources_ while they have
 * voices, and on_input walks that list, then sends the listener if it changed, then advances the
 * mixer. A voice that ends in that advance is therefore dropped by its source in the next frame's
 * sync.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fh {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioMixer> mixer)
    : WorldSystem(world), mixer_(std::move(mixer)) {
    // mixer_ is never left null, which lets mixer() and on_input use it unchecked.
    if (!mixer_) mixer_ = std::make_unique<NullMixer>();
    null_ = dynamic_cast<NullMixer*>(mixer_.get());
}

AudioSystem::~AudioSystem() {
    // A source may outlive the system; with the flag cleared, its on_destroy does not try to
    // untrack.
    for (AudioSource* s : sources_) s->tracked_ = false;
}

void AudioSystem::set_mixer(std::unique_ptr<AudioMixer> mixer) {
    mixer_ = mixer ? std::move(mixer) : std::make_unique<NullMixer>();
    null_ = dynamic_cast<NullMixer*>(mixer_.get());
    // -1 lies outside the clamped 0 to 1 range, so the next on_input sees a difference and sends
    // the listener to the new mixer.
    listener_volume_ = -1;
}

AudioLibrary& AudioSystem::library() { return world().system<AudioLibrary>(); }

VoiceId AudioSystem::play_clip_at_point(std::string_view clip_name, vec3 position, float volume) {
    auto clip = library().get(clip_name);
    if (!clip) return {};
    VoiceStart start;
    start.clip = std::move(clip);
    start.params.volume = std::max(volume, 0.f);
    start.params.spatial_blend = 1;
    start.params.position = position;
    start.one_shot = true;
    start.real_time = world().time().real;
    return mixer_->start(start);
}

void AudioSystem::on_input() {
    // Settings changed since the last frame apply to the time that passed since then.
    std::erase_if(sources_, [this](AudioSource* s) {
        if (s->sync(*mixer_)) return false;
        // Clearing the flag lets the source's next start put it back on the list.
        s->tracked_ = false;
        return true;
    });
    const float volume = std::clamp(master_volume, 0.f, 1.f);
    vec3 position = listener_position_;
    quat rotation = listener_rotation_;
    // With no listener enabled, the last known position and rotation stay in force.
    if (!listeners_.empty()) {
        const Transform& t = listeners_.back()->transform();
        position = t.position();
        rotation = t.rotation();
    }
    if (volume != listener_volume_ || position != listener_position_ || rotation != listener_rotation_) {
        listener_volume_ = volume;
        listener_position_ = position;
        listener_rotation_ = rotation;
        mixer_->set_listener(position, rotation, volume);
    }
    mixer_->advance(world().time().unscaled_delta);
}

void AudioSystem::track(AudioSource& source) {
    source.tracked_ = true;
    sources_.push_back(&source);
}

void AudioSystem::untrack(AudioSource& source) {
    source.tracked_ = false;
    std::erase(sources_, &source);
}

void AudioSystem::set_listener(AudioListener* listener, bool on) {
    // Removing first avoids duplicates and moves a listener enabled again to the back, the place
    // on_input reads. When that one is disabled, the one enabled before it takes over.
    std::erase(listeners_, listener);
    if (on) listeners_.push_back(listener);
}

}  // namespace fh
